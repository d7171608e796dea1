// The shell keeper on the stand-in, with a clock whose pauses end at once or when the test says.
#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "agente/features/upkeep/shell_keeper.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/files.h"
#include "base/json.h"
#include "base/strings.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace tavelo::agente::features::upkeep;

namespace {


// Pauses end at once while the gate is open; a closed gate holds them (up to 5 s).
class GateClock final : public IClock {
 public:
  std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }
  std::chrono::steady_clock::time_point steadyNow() override { return std::chrono::steady_clock::now(); }
  bool sleepOrStop(std::stop_token stop, std::chrono::milliseconds) override {
    std::unique_lock lock(mu_);
    ++pauses_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return open_; });
    return !stop.stop_requested();
  }
  void set(bool open) {
    std::lock_guard lock(mu_);
    open_ = open;
    changed_.notify_all();
  }
  bool waitForPause() {
    std::unique_lock lock(mu_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return pauses_ > 0; });
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  bool open_ = true;
  int pauses_ = 0;
};

class ShellKeeperTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path() / "standin");
  Platform& sim = owned->platform();
  GateClock clock;
  Platform p{clock,        sim.random,  sim.host, sim.accounts, sim.processes, sim.service, sim.sessions, sim.registry,
             sim.net,      sim.screen,  sim.audio, sim.input,   sim.windows,   sim.shell,   sim.ui};
  ShellKeeper keeper{p};

  void explorerListed(bool listed) {
    const std::string text = std::string("{\"tasklist.exe\": ") + (listed ? "\"\\\"Explorer.EXE\\\",\\\"4242\\\"\"" : "\"\"") + "}";
    ASSERT_FALSE(writeFileAtomic(tmp.path() / "standin" / "run-output.json", text, kModePublic));
  }
  std::vector<json::Json> journal(const std::string& kind) {
    std::vector<json::Json> out;
    for (const auto& line : split(readFile(tmp.path() / "standin" / "journal.jsonl").value_or(""), '\n'))
      if (auto entry = json::parse(line); entry && entry->value("kind", "") == kind) out.push_back(*entry);
    return out;
  }
};

TEST_F(ShellKeeperTest, TheCheckReadsThisSessionsTaskList) {
  explorerListed(true);
  EXPECT_TRUE(keeper.explorerRunning());
  const auto runs = journal("run");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["args"], json::Json({"/FI", "IMAGENAME eq explorer.exe", "/FI", "SESSION eq 1", "/NH", "/FO", "CSV"}));
  explorerListed(false);
  EXPECT_FALSE(keeper.explorerRunning());
}

// Explorer listed or not -> how often the keeper starts it, on a check and on a restart.
TEST_F(ShellKeeperTest, StartsExplorerOnlyWhereItIsMissing) {
  struct Case {
    bool listed;
    std::size_t startsOnCheck, startsOnRestart;
  };
  for (const Case& c : {Case{true, 0, 0}, Case{false, 1, 2}}) {
    explorerListed(c.listed);
    const std::size_t before = journal("open").size();
    keeper.ensureRunning();
    EXPECT_EQ(journal("open").size() - before, c.startsOnCheck) << c.listed;
    ShellKeeper restarting{p};
    EXPECT_TRUE(restarting.restart({}));
    EXPECT_EQ(journal("open").size() - before - c.startsOnCheck, c.startsOnRestart) << c.listed;
    const auto runs = journal("run");
    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [](const json::Json& r) {
      return r["program"] == "taskkill.exe" && r["args"] == json::Json({"/F", "/IM", "explorer.exe", "/FI", "SESSION eq 1"});
    }));
  }
}

TEST_F(ShellKeeperTest, ASecondRestartAndTheCheckWaitWhileOneRuns) {
  explorerListed(false);
  clock.set(false);
  std::jthread first([&] { EXPECT_TRUE(keeper.restart({})); });
  ASSERT_TRUE(clock.waitForPause());
  EXPECT_FALSE(keeper.restart({}));
  keeper.ensureRunning();
  EXPECT_TRUE(journal("open").empty()) << "the check started Explorer during a restart";
  clock.set(true);
  first.join();
  EXPECT_EQ(journal("open").size(), 2u);
  keeper.ensureRunning();
  EXPECT_EQ(journal("open").size(), 2u) << "the helper ends after a restart: no check starts it again";
}

}  // namespace
