#include <gtest/gtest.h>

#include "base/files.h"
#include "professor/uso.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

struct UsoFixture : ::testing::Test {
  TempDir dir;
  std::filesystem::path file = dir.path() / "uso.json";
  std::string onDisk() { return readFile(file).value_or("<none>"); }
};

TEST_F(UsoFixture, CountsEachUseAndKeepsItAcrossRestarts) {
  ASSERT_FALSE(writeFileAtomic(file, R"({"chat": 5, "estranho": "x", "volume": 1.5})", 0644));
  {
    UsoStore uso(file);
    uso.contarUso("chat");
    uso.contarUso("volume");
    uso.contarUso("");
    EXPECT_EQ(onDisk(), "{\n  \"chat\": 6,\n  \"volume\": 1\n}");
  }
  UsoStore again(file);
  EXPECT_EQ(again.usoSnapshot(), (UsoTable{{"chat", 6}, {"volume", 1}}));
}

TEST_F(UsoFixture, ADamagedFileMeansAnEmptyTable) {
  ASSERT_FALSE(writeFileAtomic(file, "{quebrado", 0644));
  UsoStore uso(file);
  EXPECT_TRUE(uso.usoSnapshot().empty());
  uso.contarUso("print");
  EXPECT_EQ(uso.usoSnapshot(), (UsoTable{{"print", 1}}));
}

TEST_F(UsoFixture, AReportTakesOnlyWhatItCarriedOff) {
  UsoStore uso(file);
  uso.contarUso("chat");
  uso.contarUso("chat");
  uso.contarUso("aviso");
  UsoTable report = uso.usoSnapshot();
  uso.contarUso("chat");  // while the report travels
  uso.usoEnviado(report);
  EXPECT_EQ(uso.usoSnapshot(), (UsoTable{{"chat", 1}}));
  uso.usoEnviado(uso.usoSnapshot());
  EXPECT_TRUE(uso.usoSnapshot().empty());
  EXPECT_EQ(onDisk(), "{}");
}

TEST(UsoNames, MapRoutesAndCommandsExactly) {
  EXPECT_EQ(counterForRoute("/api/chat"), "chat");
  EXPECT_EQ(counterForRoute("/api/projetar"), "projetar_aluno");
  EXPECT_EQ(counterForRoute("/api/sites"), "bloquear_sites");
  for (const char* path : {"/api/sites/exempt", "/api/cmd", "/api/chat/", "/API/CHAT", ""})
    EXPECT_EQ(counterForRoute(path), "") << path;
  for (const char* c : {"volume", "mute", "unmute"}) EXPECT_EQ(counterForCommand(c), "volume");
  EXPECT_EQ(counterForCommand("shot"), "print");
  for (const char* c : {"helpclear", "unblock", "windows", ""}) EXPECT_EQ(counterForCommand(c), "") << c;
}

TEST_F(UsoFixture, TheWrapperCountsPostsThePanelAdmits) {
  UsoStore uso(file);
  Panel panel("127.0.0.1:8766");
  int handled = 0;
  panel.route("/api/chat", 100, [&](const net::HttpRequest&) {
    ++handled;
    return net::HttpResponse::text(200, "ok");
  });
  CountingHandler counting(panel, uso);
  auto send = [&](std::string method, std::string path, std::string origin = {}) {
    net::HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.headers = {{"Host", "127.0.0.1:8766"}};
    if (!origin.empty()) r.headers.emplace_back("Origin", origin);
    return counting.handle(r).status;
  };
  EXPECT_EQ(send("POST", "/api/chat"), 200);
  EXPECT_EQ(send("POST", "/api/chat", "http://127.0.0.1:8766"), 200);
  EXPECT_EQ(send("GET", "/api/chat"), 200);
  EXPECT_EQ(send("POST", "/api/chat", "http://evil.example"), 403);
  EXPECT_EQ(send("POST", "/api/prova"), 404);  // counted although no handler is there yet
  EXPECT_EQ(send("POST", "/api/sites/exempt"), 404);
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(uso.usoSnapshot(), (UsoTable{{"chat", 2}, {"modo_prova", 1}}));
  EXPECT_EQ(counting.bodyLimit("/api/chat"), 100u);
}

TEST_F(UsoFixture, OnlyQuickRoutesThatCountNothingRunOnTheIoThread) {
  // A counted route writes "uso.json": run on the I/O thread it would stall every connection
  // sharing that thread, even when the panel declared it quick.
  UsoStore uso(file);
  Panel panel("127.0.0.1:8766");
  const auto ok = [](const net::HttpRequest&) { return net::HttpResponse::text(200, "ok"); };
  panel.route("/api/frame", 0, ok, RouteKind::quick);
  panel.route("/api/agents", 0, ok);
  panel.route("/api/chat", 100, ok, RouteKind::quick);
  CountingHandler counting(panel, uso);
  const struct {
    const char* path;
    bool quick;
  } cases[] = {{"/api/frame", true}, {"/api/agents", false}, {"/api/chat", false}, {"/api/nada", false}};
  for (const auto& c : cases) EXPECT_EQ(counting.quick(c.path), c.quick) << c.path;
}

}  // namespace
