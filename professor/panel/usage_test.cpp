#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/files.h"
#include "professor/panel/usage.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

struct UsageFixture : ::testing::Test {
  TempDir dir;
  std::filesystem::path file = dir.path() / "uso.json";
  std::string onDisk() { return readFile(file).value_or("<none>"); }
};

TEST_F(UsageFixture, CountsEachUseAndKeepsItAcrossRestarts) {
  ASSERT_FALSE(writeFileAtomic(file, R"({"chat": 5, "estranho": "x", "volume": 1.5})", 0644));
  {
    UsageStore usage(file);
    usage.count("chat");
    usage.count("volume");
    usage.count("");
    EXPECT_EQ(onDisk(), "{\n  \"chat\": 6,\n  \"volume\": 1\n}");
  }
  UsageStore again(file);
  EXPECT_EQ(again.snapshot(), (UsageTable{{"chat", 6}, {"volume", 1}}));
}

TEST_F(UsageFixture, ADamagedFileMeansAnEmptyTable) {
  ASSERT_FALSE(writeFileAtomic(file, "{quebrado", 0644));
  UsageStore usage(file);
  EXPECT_TRUE(usage.snapshot().empty());
  usage.count("print");
  EXPECT_EQ(usage.snapshot(), (UsageTable{{"print", 1}}));
}

TEST_F(UsageFixture, AReportTakesOnlyWhatItCarriedOff) {
  UsageStore usage(file);
  usage.count("chat");
  usage.count("chat");
  usage.count("aviso");
  UsageTable report = usage.snapshot();
  usage.count("chat");  // while the report travels
  usage.subtractReported(report);
  EXPECT_EQ(usage.snapshot(), (UsageTable{{"chat", 1}}));
  usage.subtractReported(usage.snapshot());
  EXPECT_TRUE(usage.snapshot().empty());
  EXPECT_EQ(onDisk(), "{}");
}

// A counted request must not wait on the disk, and a burst of counts must not queue a rewrite each.
TEST_F(UsageFixture, ARewriteIsPostedOnceForABurstAndWritesTheLatestTable) {
  std::vector<std::function<void()>> posted;
  UsageStore usage(file, [&](std::function<void()> fn) { posted.push_back(std::move(fn)); });
  usage.count("chat");
  usage.count("chat");
  usage.count("aviso");
  EXPECT_EQ(onDisk(), "<none>");
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();
  EXPECT_EQ(onDisk(), "{\n  \"aviso\": 1,\n  \"chat\": 2\n}");
  usage.subtractReported({{"chat", 2}});
  ASSERT_EQ(posted.size(), 2u);  // the writer ended, so a later change posts another
  posted[1]();
  EXPECT_EQ(onDisk(), "{\n  \"aviso\": 1\n}");
}

TEST_F(UsageFixture, TheWrapperCountsPostsThePanelAdmits) {
  UsageStore usage(file);
  Panel panel("127.0.0.1:8766");
  panel.setKey("chave-de-teste-do-painel");
  int handled = 0;
  panel.route("/api/chat", 100, [&](const net::HttpRequest&) {
    ++handled;
    return net::HttpResponse::text(200, "ok");
  }, RouteKind::mayBlock, "chat");
  panel.countPosts("/api/prova", "modo_prova");  // a capability still to come
  CountingHandler counting(panel, usage);
  auto send = [&](std::string method, std::string path, std::string origin = {},
                  std::string key = "chave-de-teste-do-painel") {
    net::HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.headers = {{"Host", "127.0.0.1:8766"}, {"X-Painel-Chave", std::move(key)}};
    if (!origin.empty()) r.headers.emplace_back("Origin", origin);
    return counting.handle(r).status;
  };
  EXPECT_EQ(send("POST", "/api/chat"), 200);
  EXPECT_EQ(send("POST", "/api/chat", "http://127.0.0.1:8766"), 200);
  EXPECT_EQ(send("GET", "/api/chat"), 200);
  EXPECT_EQ(send("POST", "/api/chat", "http://evil.example"), 403);
  EXPECT_EQ(send("POST", "/api/chat", {}, "chave-errada"), 403);
  EXPECT_EQ(send("POST", "/api/prova"), 404);  // counted although no handler is there yet
  EXPECT_EQ(send("POST", "/api/sites/exempt"), 404);
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(usage.snapshot(), (UsageTable{{"chat", 2}, {"modo_prova", 1}}));
  EXPECT_EQ(counting.bodyLimit("/api/chat"), 100u);
}

TEST_F(UsageFixture, OnlyQuickRoutesThatCountNothingRunOnTheIoThread) {
  // A counted route writes "uso.json": run on the I/O thread it would stall every connection
  // sharing that thread, even when the panel declared it quick.
  UsageStore usage(file);
  Panel panel("127.0.0.1:8766");
  const auto ok = [](const net::HttpRequest&) { return net::HttpResponse::text(200, "ok"); };
  panel.route("/api/frame", 0, ok, RouteKind::quick);
  panel.route("/api/agents", 0, ok);
  panel.route("/api/chat", 100, ok, RouteKind::quick, "chat");
  CountingHandler counting(panel, usage);
  const struct {
    const char* path;
    bool quick;
  } cases[] = {{"/api/frame", true}, {"/api/agents", false}, {"/api/chat", false}, {"/api/nada", false}};
  for (const auto& c : cases) EXPECT_EQ(counting.quick(c.path), c.quick) << c.path;
}

}  // namespace
