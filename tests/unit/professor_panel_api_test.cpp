#include <gtest/gtest.h>

#include <thread>

#include "base/files.h"
#include "base/json.h"
#include "fake_connection.h"
#include "professor/api_agents.h"
#include "professor/api_cmd.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

net::HttpRequest request(std::string method, std::string body = {}, std::string query = {}) {
  net::HttpRequest r;
  r.method = std::move(method);
  r.body = std::move(body);
  r.query = std::move(query);
  return r;
}

std::string bodyOf(const net::HttpResponse& res) { return res.body ? *res.body : std::string(); }

// A registry with two connected notebooks (a1, a2) and one offline (a3).
struct Room {
  TempDir dir;
  Registry registry;
  std::map<std::string, std::shared_ptr<FakeConnection>> conns;

  Room() {
    for (const char* id : {"a1", "a2"}) conns[id] = std::make_shared<FakeConnection>();
    for (const char* id : {"a1", "a2", "a3"}) {
      auto agent = registry.findOrCreate(id);
      agent->with([&](AgentState& s) {
        s.info.Host = std::string("PC-") + id;
        s.conn = conns.count(id) ? conns[id] : nullptr;
        s.lastSeen = Clock::now();
      });
    }
  }
  std::vector<std::string> written(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& w : conns.at(id)->written()) out.push_back(w.payload);
    return out;
  }
};

std::vector<std::string> idsOf(const std::vector<AgentPtr>& agents) {
  std::vector<std::string> out;
  for (const AgentPtr& a : agents) out.push_back(a->id());
  return out;
}

TEST(Targets, TurnThePanelsChoiceIntoConnectedRecords) {
  Room room;
  struct Case {
    std::vector<std::string> ids;
    std::string id;
    std::vector<std::string> expected;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "", {"a1", "a2"}},
           {{}, "all", {"a1", "a2"}},
           {{"a2", "a2"}, "", {"a2", "a2"}},
           {{"a3", "zz", "a2", "a1"}, "", {"a2", "a1"}},
           {{"a1"}, "a2", {"a1"}},
           {{}, "a2", {"a2"}},
           {{}, "a3", {}},
           {{}, "zz", {}},
       }) {
    EXPECT_EQ(idsOf(targets(room.registry, c.ids, c.id)), c.expected) << "id=" << c.id << " ids=" << c.ids.size();
  }
}

struct CmdFixture : Room {
  UsoStore uso{dir.path() / "uso.json"};
  std::vector<std::string> projected;
  bool sharedEmptied = false;
  CmdApi api{registry, uso, [](std::function<void()> fn) { fn(); },
             CmdHooks{[this] { sharedEmptied = true; },
                      [this](const std::string& id) { return std::count(projected.begin(), projected.end(), id) > 0; }}};

  net::HttpResponse post(const std::string& body) { return api.apiCmd(request("POST", body)); }
};

TEST(ApiCmd, WritesToEachTargetWithoutTheIdsAndAnswersTheCount) {
  CmdFixture f;
  auto res = f.post(R"({"t":"cmd","c":"block","id":"a1","ids":["a2","a2","a3","zz"]})");
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(bodyOf(res), "2");
  EXPECT_EQ(f.written("a2"), (std::vector<std::string>{R"({"t":"cmd","c":"block"})", R"({"t":"cmd","c":"block"})"}));
  EXPECT_TRUE(f.written("a1").empty()) << "a single id is ignored when ids are given";

  EXPECT_EQ(bodyOf(f.post(R"({"t":"key","k":"Enter","id":"all"})")), "2");
  EXPECT_EQ(f.written("a1"), (std::vector<std::string>{R"({"t":"key","k":"Enter"})"}));
}

TEST(ApiCmd, RefusesWhatIsNotAWellFormedPost) {
  CmdFixture f;
  auto get = f.api.apiCmd(request("GET"));
  EXPECT_EQ(get.status, 405);
  EXPECT_EQ(bodyOf(get), "POST");
  net::HttpRequest tooLarge = request("POST");
  tooLarge.bodyTooLarge = true;
  for (const net::HttpRequest& r : {request("POST", "{"), request("POST", "[]"), request("POST", R"({"ids":"a1"})"),
                                    request("POST", R"({"t":"cmd","d":"dez"})"), tooLarge}) {
    auto res = f.api.apiCmd(r);
    EXPECT_EQ(res.status, 400) << r.body;
    EXPECT_EQ(bodyOf(res), "json invalido");
  }
  EXPECT_TRUE(f.written("a1").empty());
}

TEST(ApiCmd, HelpclearClearsTheFlagAndSendsNothing) {
  CmdFixture f;
  for (const char* id : {"a1", "a2", "a3"}) f.registry.find(id)->with([](AgentState& s) { s.help = true; });
  EXPECT_EQ(bodyOf(f.post(R"({"t":"cmd","c":"helpclear","ids":["a1","zz"],"id":"a3"})")), "ok");
  auto help = [&](const char* id) { return f.registry.find(id)->with([](AgentState& s) { return s.help; }); };
  EXPECT_FALSE(help("a1"));
  EXPECT_TRUE(help("a2"));
  EXPECT_FALSE(help("a3"));
  EXPECT_TRUE(f.written("a1").empty());
  EXPECT_TRUE(f.uso.usoSnapshot().empty());
}

TEST(ApiCmd, ModeIsStoredForOfflineNotebooksToo) {
  CmdFixture f;
  EXPECT_EQ(bodyOf(f.post(R"({"t":"mode","m":"live","ids":["a3"]})")), "0");
  EXPECT_EQ(f.registry.find("a3")->with([](AgentState& s) { return s.mode; }), "live");

  EXPECT_EQ(bodyOf(f.post(R"({"t":"mode","m":"full","id":"a1"})")), "1");
  EXPECT_EQ(f.registry.find("a1")->with([](AgentState& s) { return s.mode; }), "full");
  EXPECT_EQ(f.written("a1"), (std::vector<std::string>{R"({"t":"mode","m":"full"})"}));
}

TEST(ApiCmd, AProjectedNotebookKeepsItsLiveCaptureButCountsAsReached) {
  CmdFixture f;
  f.projected = {"a1"};
  EXPECT_EQ(bodyOf(f.post(R"({"t":"mode","m":"thumb"})")), "2");
  EXPECT_TRUE(f.written("a1").empty());
  EXPECT_EQ(f.written("a2").size(), 1u);
  EXPECT_EQ(bodyOf(f.post(R"({"t":"mode","m":"live","ids":["a1"]})")), "1");
  EXPECT_EQ(f.written("a1").size(), 1u);
}

TEST(ApiCmd, ShareclearGoesToEveryConnectedNotebook) {
  CmdFixture f;
  EXPECT_EQ(bodyOf(f.post(R"({"t":"cmd","c":"shareclear","ids":["a1"]})")), "2");
  EXPECT_TRUE(f.sharedEmptied);
  EXPECT_EQ(f.written("a2"), (std::vector<std::string>{R"({"t":"cmd","c":"shareclear"})"}));
}

TEST(ApiCmd, CountsUsesOfMappedCommandsOnly) {
  CmdFixture f;
  for (const char* c : {"mute", "unmute", "block", "unblock", "msgclear"})
    f.post(std::string(R"({"t":"cmd","ids":["a3"],"c":")") + c + "\"}");
  f.post(R"({"t":"mute"})");
  EXPECT_EQ(f.uso.usoSnapshot(), (UsoTable{{"bloquear", 1}, {"volume", 2}}));
}

TEST(ApiCmd, ASlowNotebookDoesNotHoldBackTheOthers) {
  Room room;
  UsoStore uso{room.dir.path() / "uso.json"};
  std::mutex threadsMu;
  std::vector<std::thread> threads;
  CmdApi api{room.registry, uso, [&](std::function<void()> fn) {
               std::lock_guard lock(threadsMu);
               threads.emplace_back(std::move(fn));
             }};
  room.conns["a1"]->holdWrites(true);
  std::string answer;
  std::thread caller([&] { answer = bodyOf(api.apiCmd(request("POST", R"({"t":"cmd","c":"block","ids":["a1","a2"]})"))); });
  ASSERT_TRUE(room.conns["a1"]->waitForWritesStarted(1));
  ASSERT_TRUE(room.conns["a2"]->waitForWritesStarted(1));
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (room.written("a2").empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(room.written("a2").size(), 1u) << "a2 must be written while a1 is still stuck";
  EXPECT_TRUE(room.written("a1").empty());
  room.conns["a1"]->holdWrites(false);
  caller.join();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(answer, "2");
}

struct AgentsFixture : Room {
  DisplayNames names{dir.path() / "nomes.json"};
  KnownMachines machines{dir.path() / "maquinas.json", registry, [](std::function<void()> fn) { fn(); }};
  AgentsApi api{registry, names, machines, dir.path() / "capturas"};

  net::HttpResponse forget(const std::string& id) { return api.apiForget(request("POST", R"({"ID":")" + id + "\"}")); }
  std::string file(const char* name) { return readFile(dir.path() / name).value_or("<none>"); }
};

TEST(ApiForget, RefusesALiveNotebookAndRemovesOthers) {
  AgentsFixture f;
  f.names.set("a3", "Mesa 3");
  auto live = f.forget("a1");
  EXPECT_EQ(live.status, 409);
  EXPECT_EQ(bodyOf(live), "o notebook esta online");
  EXPECT_TRUE(f.registry.find("a1"));

  auto unknown = f.forget("zz");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(bodyOf(unknown), "notebook nao encontrado");

  EXPECT_EQ(bodyOf(f.forget("a3")), "ok");
  EXPECT_FALSE(f.registry.find("a3"));
  EXPECT_EQ(f.file("nomes.json"), "{}");
  EXPECT_EQ(f.file("maquinas.json").find("\"a3\""), std::string::npos);
  EXPECT_NE(f.file("maquinas.json").find("\"a1\""), std::string::npos);
}

TEST(ApiForget, RemovesAQuietConnectionAndClosesIt) {
  AgentsFixture f;
  f.registry.find("a2")->with([](AgentState& s) { s.lastSeen = Clock::now() - 31s; });
  EXPECT_EQ(bodyOf(f.forget("a2")), "ok");
  EXPECT_FALSE(f.registry.find("a2"));
  EXPECT_TRUE(f.conns["a2"]->closed()) << "the notebook must connect again to be listed";

  f.registry.find("a1")->with([](AgentState& s) { s.lastSeen = Clock::now() - 10s; });
  EXPECT_EQ(f.forget("a1").status, 409);
  EXPECT_FALSE(f.conns["a1"]->closed());
}

TEST(ApiEdits, RefuseBadRequests) {
  AgentsFixture f;
  for (const net::HttpRequest& r : {request("GET", R"({"id":"a3","name":"x"})"), request("POST", "nao json"),
                                    request("POST", R"({"id":"","name":"x"})"), request("POST", R"({"name":"x"})"),
                                    request("POST", R"({"id":7})")}) {
    for (auto res : {f.api.apiRename(r), f.api.apiForget(r)}) {
      EXPECT_EQ(res.status, 400) << r.method << " " << r.body;
      EXPECT_EQ(bodyOf(res), "pedido invalido");
    }
  }
  EXPECT_EQ(f.api.apiRename(request("POST", R"({"id":"a3","name":["x"]})")).status, 400);
  EXPECT_TRUE(f.registry.find("a3"));
  EXPECT_EQ(f.file("nomes.json"), "<none>");
}

TEST(ApiRename, StoresATrimmedNameCutAtACharacterBoundary) {
  AgentsFixture f;
  struct Case {
    std::string given;
    std::string stored;  // what the list shows as name; the host when the alias is removed
  };
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "é";
  for (const Case& c : std::vector<Case>{
           {std::string(70, 'x'), std::string(60, 'x')},
           {"a" + accents, "a" + accents.substr(0, 58)},
           {"  Mesa 4 \t", "Mesa 4"},
           {"   ", "PC-a3"},
       }) {
    auto res = f.api.apiRename(request("POST", json::OrderedJson{{"Id", "a3"}, {"NAME", c.given}}.dump()));
    ASSERT_EQ(bodyOf(res), "ok");
    EXPECT_EQ(f.names.displayName("a3", "PC-a3"), c.stored) << c.given;
  }
  EXPECT_EQ(f.file("nomes.json"), "{}");
  EXPECT_EQ(bodyOf(f.api.apiRename(request("POST", R"({"id":"nunca-visto","name":"Novo"})"))), "ok");
  EXPECT_EQ(f.names.displayName("nunca-visto", ""), "Novo");
}

TEST(ApiFrame, ServesTheStoredFrameWithoutCopyingIt) {
  AgentsFixture f;
  EXPECT_EQ(f.api.apiFrame(request("GET", "", "id=zz")).status, 404);
  auto none = f.api.apiFrame(request("GET", "", "id=a1"));
  EXPECT_EQ(none.status, 404);
  EXPECT_EQ(bodyOf(none), "404 page not found");

  auto frame = std::make_shared<const std::string>("\xff\xd8jpeg");
  f.registry.find("a1")->with([&](AgentState& s) { s.frame = frame; });
  auto res = f.api.apiFrame(request("GET", "", "id=a1&t=123"));
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.contentType, "image/jpeg");
  EXPECT_EQ(res.headers, (net::Headers{{"Cache-Control", "no-store"}}));
  EXPECT_EQ(res.body.get(), frame.get());
}

TEST(ApiWindows, ReportsNullUntilAListArrives) {
  AgentsFixture f;
  EXPECT_EQ(f.api.apiWindows(request("GET", "", "id=zz")).status, 404);
  EXPECT_EQ(bodyOf(f.api.apiWindows(request("GET", "", "id=a1"))), "{\"at\":-62135596800000,\"list\":null}\n");
  f.registry.find("a1")->with([](AgentState& s) {
    s.winsAt = TimePoint(1700000000000ms);
    s.wins = {{"chrome.exe", "<b>Aula</b>", true}, {"notepad.exe", "", false}};
  });
  EXPECT_EQ(bodyOf(f.api.apiWindows(request("GET", "", "id=a1"))),
            R"({"at":1700000000000,"list":[{"p":"chrome.exe","w":"<b>Aula</b>","f":true},{"p":"notepad.exe","w":""}]})"
            "\n");
  f.registry.find("a1")->with([](AgentState& s) { s.wins.clear(); });
  EXPECT_EQ(bodyOf(f.api.apiWindows(request("GET", "", "id=a1"))), "{\"at\":1700000000000,\"list\":[]}\n");
}

TEST(ApiShot, ServesOnlyJpegFilesOfTheScreenshotsFolder) {
  AgentsFixture f;
  ensureDir(f.dir.path() / "capturas");
  ASSERT_FALSE(writeFileAtomic(f.dir.path() / "capturas" / "PC_1.jpg", "imagem", 0644));
  ASSERT_FALSE(writeFileAtomic(f.dir.path() / "capturas" / "a\"b.jpg", "outra", 0644));
  ASSERT_FALSE(writeFileAtomic(f.dir.path() / "segredo.jpg", "fora", 0644));
  std::filesystem::create_symlink(f.dir.path() / "segredo.jpg", f.dir.path() / "capturas" / "atalho.jpg");
  struct Case {
    const char* query;
    int status;
    const char* body;
  };
  for (const Case& c : std::vector<Case>{
           {"name=PC_1.jpg", 200, "imagem"},
           {"name=x%2Fy%5CPC_1.jpg", 200, "imagem"},
           {"name=..%2Fsegredo.jpg", 404, nullptr},
           {"name=PC_1.JPG", 404, nullptr},
           {"name=PC_1.jpg.png", 404, nullptr},
           {"name=.jpg", 404, nullptr},
           {"name=nada.jpg", 404, nullptr},
           {"name=atalho.jpg", 404, nullptr},
           {"", 404, nullptr},
       }) {
    auto res = f.api.apiShot(request("GET", "", c.query));
    EXPECT_EQ(res.status, c.status) << c.query;
    if (c.body) {
      EXPECT_EQ(bodyOf(res), c.body) << c.query;
    }
  }
  auto download = f.api.apiShot(request("GET", "", "name=a%22b.jpg&dl=1"));
  EXPECT_EQ(download.contentType, "image/jpeg");
  EXPECT_NE(std::find(download.headers.begin(), download.headers.end(),
                      std::pair<std::string, std::string>{"Content-Disposition", R"(attachment; filename="a\"b.jpg")"}),
            download.headers.end());
}

}  // namespace
