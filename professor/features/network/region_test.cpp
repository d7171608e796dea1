#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/features/network/region.h"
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

}  // namespace
