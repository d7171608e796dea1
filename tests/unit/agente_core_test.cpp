// The service's relay between the console and its session helper, run in-process on the
// stand-in platform with a test client playing the session helper.
#include <gtest/gtest.h>

#include <thread>

#include "agente/core.h"
#include "agente/local_channel.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/files.h"
#include "base/json.h"
#include "ipc/conn.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace std::chrono_literals;

namespace {

std::uint16_t freePort() {
  ipc::Listener probe;
  EXPECT_FALSE(probe.listen("127.0.0.1:0"));
  return probe.port();
}

struct CoreFixture {
  TempDir dir;
  std::string channel = "127.0.0.1:" + std::to_string(freePort());
  std::unique_ptr<OwnedPlatform> owned;
  net::Runtime runtime{1, 1};
  std::unique_ptr<Core> core;
  std::unique_ptr<LocalChannel> local;
  std::jthread server;

  CoreFixture() {
    ensureDir(dir.path() / "standin");
    EXPECT_FALSE(writeFileAtomic(dir.path() / "standin" / "host.json",
                                 R"({"computerName":"PC01","localChannel":")" + channel + "\"}", kModePublic));
    owned = sim::makeSimPlatform(dir.path() / "standin");
    AgentConfig cfg;
    cfg.server = "127.0.0.1:1";
    core = std::make_unique<Core>(owned->platform(), runtime, cfg, false, dir.path());
    local = std::make_unique<LocalChannel>(*core);
    server = std::jthread([this](std::stop_token s) { local->serve(s); });
  }
  ~CoreFixture() {
    local->close();
    server.join();
  }

  // A client of the local channel, once the service listens.
  std::unique_ptr<ipc::Conn> client() {
    ipc::Socket socket;
    for (int i = 0; i < 100 && ipc::connectTo(channel, 500ms, socket); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(socket.valid());
    return std::make_unique<ipc::Conn>(std::move(socket));
  }
  // A session helper that proved the secret.
  std::unique_ptr<ipc::Conn> helper(const std::string& secret) {
    auto conn = client();
    EXPECT_FALSE(conn->write(ipc::Kind::auth, secret));
    return conn;
  }
  static std::string next(ipc::Conn& conn) {
    ipc::Frame f;
    if (conn.read(f, 3000ms)) return "<none>";
    return std::string(1, f.kind) + f.payload;
  }
  std::string journal() { return readFile(dir.path() / "standin" / "journal.jsonl").value_or(""); }
};

TEST(CoreRelay, PassesConsoleMessagesToTheHelperByteForByte) {
  CoreFixture f;
  auto helper = f.helper(f.core->secret());
  EXPECT_EQ(CoreFixture::next(*helper), R"(J{"t":"conn"})");
  for (const std::string text : {R"({"t":"cmd","c":"shot"})", R"({ "t" : "mode", "m":"live" })",
                                 R"({"t":"cmd","c":"nada-conhecido","x":1})", R"({"t":"key","text":"a"})"}) {
    f.core->dispatch(net::MessageKind::text, text);
    EXPECT_EQ(CoreFixture::next(*helper), "J" + text);
  }
  f.core->dispatch(net::MessageKind::binary, std::string("\x03" "chunk", 6));
  EXPECT_EQ(CoreFixture::next(*helper), std::string("B\x03" "chunk", 7));
  f.core->dispatch(net::MessageKind::text, "nao e json");
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"volmax","d":40})");
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"sites","text":"x.com"})");
  f.core->dispatch(net::MessageKind::text, R"({"t":"hb"})");
  EXPECT_EQ(CoreFixture::next(*helper), R"(J{"t":"hb"})") << "service commands and bad JSON never reach the helper";
  EXPECT_EQ(readFile(f.dir.path() / "volmax.txt"), "40");
}

TEST(CoreRelay, RemembersTheBlockForALaterHelper) {
  CoreFixture f;
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"block"})");
  EXPECT_TRUE(f.core->isBlocked());
  auto first = f.helper(f.core->secret());
  EXPECT_EQ(CoreFixture::next(*first), R"(J{"t":"conn"})");
  EXPECT_EQ(CoreFixture::next(*first), R"(J{"t":"cmd","c":"block"})");

  auto second = f.helper(f.core->secret());
  EXPECT_EQ(CoreFixture::next(*second), R"(J{"t":"conn"})");
  EXPECT_EQ(CoreFixture::next(*second), R"(J{"t":"cmd","c":"block"})");
  EXPECT_EQ(CoreFixture::next(*first), "<none>") << "the older helper is cut off";

  ASSERT_FALSE(second->write(ipc::Kind::json, R"({"t":"state","b":false,"user":"ana"})"));
  for (int i = 0; i < 100 && f.core->isBlocked(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(f.core->isBlocked());
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"unblock"})");
  EXPECT_EQ(CoreFixture::next(*second), R"(J{"t":"cmd","c":"unblock"})");
}

TEST(CoreRelay, RefusesAWrongSecret) {
  CoreFixture f;
  auto intruder = f.helper(std::string(32, '0'));
  EXPECT_EQ(CoreFixture::next(*intruder), "<none>");
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"block"})");
  EXPECT_EQ(CoreFixture::next(*intruder), "<none>");
}

TEST(CoreRelay, WarnsThenRestartsEvenWithoutAHelper) {
  CoreFixture f;
  auto helper = f.helper(f.core->secret());
  EXPECT_EQ(CoreFixture::next(*helper), R"(J{"t":"conn"})");
  const auto start = std::chrono::steady_clock::now();
  f.core->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"restart"})");
  EXPECT_EQ(CoreFixture::next(*helper), R"(J{"t":"cmd","c":"toast","k":"restart"})");
  EXPECT_EQ(f.journal().find("\"shutdown\""), std::string::npos) << "not before the warning had its time";
  while (f.journal().find("\"shutdown\"") == std::string::npos && std::chrono::steady_clock::now() - start < 6s)
    std::this_thread::sleep_for(50ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 3400ms);
  EXPECT_NE(f.journal().find(R"("program":"shutdown","args":["/r","/t","0","/f"])"), std::string::npos) << f.journal();
}

TEST(CoreRelay, AHelpRequestTellsWhetherTheTeacherWasReached) {
  CoreFixture f;
  auto request = f.client();
  ASSERT_FALSE(request->write(ipc::Kind::help, ""));
  EXPECT_EQ(CoreFixture::next(*request), R"(J{"t":"help"})") << "no console: not delivered (b absent)";
}

}  // namespace

namespace {

TEST(Guard, LiftsABlockOnlyAfterFiveMinutesWithoutTheConsole) {
  using std::chrono::steady_clock;
  const auto t0 = steady_clock::now();
  struct Case {
    bool connected;
    std::chrono::seconds sinceDisconnect, sinceBlock;
    bool lifted;
  };
  for (const Case& c : {Case{false, 299s, 400s, false}, Case{false, 301s, 400s, true}, Case{true, 400s, 400s, false},
                        Case{false, 3600s, 2s, false}, Case{false, 3600s, 301s, true}}) {
    CoreState s;
    s.connected = c.connected;
    s.disconnectedAt = t0 - c.sinceDisconnect;
    setBlocked(s, true, t0 - c.sinceBlock);
    EXPECT_EQ(blockOutlivedConsole(s, t0), c.lifted) << c.sinceDisconnect.count() << " " << c.sinceBlock.count();
  }
  CoreState idle;
  idle.disconnectedAt = t0 - 3600s;
  EXPECT_FALSE(blockOutlivedConsole(idle, t0));
}

}  // namespace
