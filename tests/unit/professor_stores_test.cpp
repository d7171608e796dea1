#include <gtest/gtest.h>

#include "base/files.h"
#include "net/http_server.h"
#include "professor/desktop_entry.h"
#include "professor/maquinas.h"
#include "professor/nomes.h"
#include "professor/panel.h"
#include "professor/regiao.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

TEST(KnownMachines, WritesEveryKeyAndReadsItBack) {
  auto a = std::make_shared<Agent>("id-a");
  a->with([](AgentState& s) {
    s.info.Host = "pc1";
    s.info.User = "ana";
    s.info.Via = "Ethernet";
    s.info.Macs = {"00:11:22:33:44:55"};
    s.ip = "10.0.0.5";
    s.lastSeen = TimePoint(std::chrono::seconds(1700000000));
  });
  auto b = std::make_shared<Agent>("id-b");
  const std::string text = formatMachines({a, b});
  EXPECT_EQ(text,
            "{\n  \"id-a\": {\n    \"host\": \"pc1\",\n    \"via\": \"Ethernet\",\n    \"user\": \"ana\",\n"
            "    \"ip\": \"10.0.0.5\",\n    \"macs\": [\n      \"00:11:22:33:44:55\"\n    ],\n    \"seen\": 1700000000\n  },\n"
            "  \"id-b\": {\n    \"host\": \"\",\n    \"via\": \"\",\n    \"user\": \"\",\n    \"ip\": \"\",\n"
            "    \"macs\": null,\n    \"seen\": 0\n  }\n}");

  auto loaded = parseMachines(text);
  ASSERT_EQ(loaded.size(), 2u);
  loaded[0]->with([](AgentState& s) {
    EXPECT_EQ(s.info.ID, "id-a");
    EXPECT_EQ(s.info.Host, "pc1");
    EXPECT_EQ(s.info.Macs, std::vector<std::string>{"00:11:22:33:44:55"});
    EXPECT_EQ(s.ip, "10.0.0.5");
    EXPECT_EQ(s.lastSeen, TimePoint(std::chrono::seconds(1700000000)));
    EXPECT_FALSE(s.conn);
    EXPECT_EQ(s.mode, "thumb");
    EXPECT_EQ(s.vol, -1);
    EXPECT_TRUE(s.info.Ver.empty());
  });
  EXPECT_TRUE(parseMachines("nao e json").empty());
}

TEST(KnownMachines, FoldsSavesAskedWhileOneIsPending) {
  TempDir dir;
  Registry registry;
  std::vector<std::function<void()>> queued;
  KnownMachines machines(dir.path() / "maquinas.json", registry, [&](std::function<void()> fn) { queued.push_back(fn); });
  registry.findOrCreate("x");
  machines.saveSoon();
  machines.saveSoon();
  ASSERT_EQ(queued.size(), 1u);
  registry.findOrCreate("y");  // changed before the save ran: the save sees it
  queued[0]();
  EXPECT_NE(readFile(dir.path() / "maquinas.json")->find("\"y\""), std::string::npos);
  machines.saveSoon();
  EXPECT_EQ(queued.size(), 2u);

  Registry reloaded;
  KnownMachines again(dir.path() / "maquinas.json", reloaded, [](std::function<void()> fn) { fn(); });
  again.load();
  EXPECT_EQ(reloaded.all().size(), 2u);
}

TEST(DisplayNames, FallBackToTheHostAndSurviveADamagedFile) {
  TempDir dir;
  DisplayNames names(dir.path() / "nomes.json");
  names.set("a", "Mesa 1");
  names.set("b", "");
  EXPECT_EQ(names.displayName("a", "pc1"), "Mesa 1");
  EXPECT_EQ(names.displayName("b", "pc2"), "pc2");
  names.save();
  EXPECT_EQ(readFile(dir.path() / "nomes.json"), "{\n  \"a\": \"Mesa 1\"\n}");

  DisplayNames reread(dir.path() / "nomes.json");
  reread.load();
  EXPECT_EQ(reread.displayName("a", "pc1"), "Mesa 1");
  ASSERT_FALSE(writeFileAtomic(dir.path() / "nomes.json", "{quebrado", kModePublic));
  reread.load();
  EXPECT_EQ(reread.displayName("a", "pc1"), "Mesa 1");
}

TEST(Regiao, AcceptsEachFieldOnlyWhenItPassesItsRule) {
  struct Case {
    const char* body;
    Regiao expected;
  };
  const Regiao def;
  for (const Case& c : {
           Case{R"({"pais":"ar","fuso":"Argentina Standard Time","idioma":"es"})", {"AR", "Argentina Standard Time", "es"}},
           Case{R"({"pais":"","fuso":"UTC","idioma":"fr"})", {"BR", "UTC", "pt"}},
           Case{R"({"pais":"abcd","fuso":"ab"})", def},
           Case{R"({"fuso":"UTC; rm"})", def},
           Case{R"({"Pais":"py","FUSO":"Paraguay Standard Time"})", {"PY", "Paraguay Standard Time", "pt"}},
           Case{R"({"pais":7})", def},
       }) {
    Regiao r;
    aplicaRegiao(r, *json::parse(c.body));
    EXPECT_EQ(r, c.expected) << c.body;
  }
  EXPECT_TRUE(fusoValido("UTC-02 (Mid-Atlantic) +1,'x'"));
  EXPECT_FALSE(fusoValido(std::string(61, 'a')));
}

TEST(Regiao, StoreKeepsDefaultsForAMissingOrDamagedFile) {
  TempDir dir;
  RegiaoStore store(dir.path() / "regiao.json");
  store.load();
  EXPECT_EQ(store.atual(), Regiao{});
  ASSERT_FALSE(writeFileAtomic(dir.path() / "regiao.json", R"({"pais":"cl","fuso":"x"})", kModePublic));
  store.load();
  EXPECT_EQ(store.atual(), (Regiao{"CL", "E. South America Standard Time", "pt"}));
}

net::HttpRequest request(std::string method, std::string host, std::string origin = "") {
  net::HttpRequest r;
  r.method = std::move(method);
  r.headers.push_back({"Host", std::move(host)});
  if (!origin.empty()) r.headers.push_back({"Origin", std::move(origin)});
  return r;
}

TEST(PanelOrigin, AnswersOnlyItsOwnOrigin) {
  const auto hosts = panelHosts("127.0.0.1:8766");
  struct Case {
    net::HttpRequest req;
    bool allowed;
  };
  for (const Case& c : {
           Case{request("GET", "127.0.0.1:8766"), true},
           Case{request("GET", "localhost:8766"), true},
           Case{request("GET", "evil.example:8766"), false},
           Case{request("GET", "127.0.0.1:9999"), false},
           Case{request("GET", ""), false},
           Case{request("GET", "127.0.0.1:8766", "http://evil.example"), true},
           Case{request("POST", "127.0.0.1:8766"), true},
           Case{request("POST", "127.0.0.1:8766", "http://127.0.0.1:8766"), true},
           Case{request("POST", "127.0.0.1:8766", "http://evil.example"), false},
           Case{request("POST", "127.0.0.1:8766", "null"), false},
           Case{request("POST", "127.0.0.1:8766", "https://127.0.0.1:8766"), false},
       })
    EXPECT_EQ(originRefusal(c.req, hosts).empty(), c.allowed)
        << c.req.method << " " << c.req.header("Host") << " " << c.req.header("Origin");
  EXPECT_EQ(panelHosts("192.168.0.2:8766"), std::vector<std::string>{"192.168.0.2:8766"});
}

TEST(DesktopEntry, KeepsThePathOneLiteralArgument) {
  EXPECT_EQ(quoteExecArgument("/opt/a b/$HOME`x`\"q\"\\100%"), R"("/opt/a b/\$HOME\`x\`\"q\"\\100%%")");
  const std::string entry = desktopEntry("/opt/tavelo/professor");
  EXPECT_NE(entry.find("Exec=\"/opt/tavelo/professor\" -abrir\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=/opt/tavelo\n"), std::string::npos);
  EXPECT_EQ(desktopEntry("/x\ny/p").find("\ny/p"), std::string::npos) << "a line break must not start a new key";
}

}  // namespace
