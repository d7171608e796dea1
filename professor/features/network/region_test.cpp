#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/features/network/region.h"
#include "professor_console.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

TEST(Region, AcceptsEachFieldOnlyWhenItPassesItsRule) {
  struct Case {
    const char* body;
    Region expected;
  };
  const Region def;
  for (const Case& c : {
           Case{R"({"pais":"ar","fuso":"Argentina Standard Time","idioma":"es"})", {"AR", "Argentina Standard Time", "es"}},
           Case{R"({"pais":"","fuso":"UTC","idioma":"fr"})", {"BR", "UTC", "pt"}},
           Case{R"({"pais":"abcd","fuso":"ab"})", def},
           Case{R"({"fuso":"UTC; rm"})", def},
           Case{R"({"Pais":"py","FUSO":"Paraguay Standard Time"})", {"PY", "Paraguay Standard Time", "pt"}},
           Case{R"({"pais":7})", def},
       }) {
    Region r;
    applyRegion(r, *json::parse(c.body));
    EXPECT_EQ(r, c.expected) << c.body;
  }
  EXPECT_TRUE(validTimeZone("UTC-02 (Mid-Atlantic) +1,'x'"));
  EXPECT_FALSE(validTimeZone(std::string(61, 'a')));
}

TEST(Region, StoreKeepsDefaultsForAMissingOrDamagedFile) {
  TempDir dir;
  RegionStore store(dir.path() / "regiao.json");
  store.load();
  EXPECT_EQ(store.current(), Region{});
  ASSERT_FALSE(writeFileAtomic(dir.path() / "regiao.json", R"({"pais":"cl","fuso":"x"})", kModePublic));
  store.load();
  EXPECT_EQ(store.current(), (Region{"CL", "E. South America Standard Time", "pt"}));
}

// The panel's changes, each checked against the reply, the stored file and the notebooks' package.
TEST(Region, PanelChangesReachTheFileAndThePackageOnlyWhenTheTimeZoneIsValid) {
  TestConsole console;
  console.os.list = {adapter("eth0", {{192, 168, 7, 1}})};
  const fs::path dir = console.dir.path();
  const std::string brazil =
      R"({"pais":"BR","fuso":"E. South America Standard Time","idioma":"pt","ntp":"a.st1.ntp.br b.st1.ntp.br time.windows.com"})";
  EXPECT_EQ(bodyOf(console.get("/api/regiao")), brazil);
  struct Case {
    const char* body;
    int status;
    const char* reply;   // the region in force afterwards
    const char* config;  // its lines in agente.cfg, or null when the file must not change
  };
  const Case cases[] = {
      {R"({"pais":"ar","fuso":"Argentina Standard Time","idioma":"es"})", 200,
       R"({"pais":"AR","fuso":"Argentina Standard Time","idioma":"es","ntp":"time.windows.com pool.ntp.org"})",
       "tz=Argentina Standard Time\nntp=time.windows.com pool.ntp.org\nlang=es\n"},
      {R"({"fuso":"ab"})", 400, nullptr, nullptr},
      {R"({"pais":"BR","fuso":"UTC; Set-Date","idioma":"pt"})", 400, nullptr, nullptr},
      {R"({"pais":"BR"})", 400, nullptr, nullptr},
      {"not json", 400, nullptr, nullptr},
      {R"({"pais":"utc","fuso":"UTC","idioma":"fr"})", 200,
       R"({"pais":"UTC","fuso":"UTC","idioma":"es","ntp":"time.windows.com pool.ntp.org"})",
       "tz=UTC\nntp=time.windows.com pool.ntp.org\nlang=es\n"},
  };
  std::string lastReply = brazil;
  for (const Case& c : cases) {
    fs::remove(dir / "agente.cfg");
    auto reply = console.post("/api/regiao", c.body);
    EXPECT_EQ(reply.status, c.status) << c.body;
    if (c.reply) lastReply = c.reply;
    EXPECT_EQ(bodyOf(console.get("/api/regiao")), lastReply) << c.body;
    auto cfg = readFile(dir / "agente.cfg");
    if (!c.config) {
      EXPECT_EQ(bodyOf(reply), "fuso invalido");
      EXPECT_FALSE(cfg) << c.body;
      continue;
    }
    EXPECT_EQ(bodyOf(reply), c.reply);
    ASSERT_TRUE(cfg) << c.body;
    EXPECT_NE(cfg->find(c.config), std::string::npos) << *cfg;
  }
  // The change outlives a restart through the file.
  RegionStore reloaded(dir / "regiao.json");
  reloaded.load();
  EXPECT_EQ(reloaded.current(), (Region{"UTC", "UTC", "es"}));
}

}  // namespace
