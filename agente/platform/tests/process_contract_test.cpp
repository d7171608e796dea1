// Hidden runs, the same expectations for every backend.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "agente/platform/processes.h"
#include "agente/platform/tests/contract_target.h"
#include "agente/platform/tests/test_dir.h"

namespace tavelo::agente::contract {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Output split into lines, carriage returns and trailing blanks dropped (cmd.exe adds both).
std::vector<std::string> lines(const std::string& output) {
  std::vector<std::string> out;
  std::string line;
  auto flush = [&] {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) out.push_back(line);
    line.clear();
  };
  for (char c : output) c == '\n' ? flush() : line.push_back(c);
  flush();
  return out;
}

long readPid(const std::filesystem::path& file) {
  long pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

class ProcessContract : public testing::Test {
 protected:
  RunResult run(RunSpec job) { return target->platform().processes.run(job); }
  std::string sleeper(const std::filesystem::path& pidFile) {
    return selfCommand("--contract-sleep 30000 \"" + pidFile.string() + "\"");
  }

  std::unique_ptr<ContractTarget> target = makeContractTarget();
  const ShellSyntax& sh = target->syntax();
  TestDir dir;
};

TEST_F(ProcessContract, MergesStandardOutputAndErrorAndReportsTheExitCode) {
  auto job = target->shell(sh.then(sh.then("echo out", sh.toStderr("echo err")), sh.exitWith(3)));
  job.captureOutput = true;
  job.timeLimit = 20s;
  auto r = run(job);
  EXPECT_TRUE(r.started) << r.error;
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(lines(r.output), (std::vector<std::string>{"out", "err"}));
}

// A program that chose UTF-8 for its output (the inventory script) is read as it wrote.
TEST_F(ProcessContract, Utf8OutputArrivesIntactWhenTheRunSaysSo) {
  auto job = target->shell(selfCommand("--contract-print-utf8"));
  job.captureOutput = true;
  job.utf8Output = true;
  job.timeLimit = 20s;
  auto r = run(job);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(lines(r.output), (std::vector<std::string>{kUtf8Sample}));
}

TEST_F(ProcessContract, ExitCodesPassThroughWithAndWithoutCapture) {
  for (int code : {0, 1, 42, 255})
    for (bool capture : {false, true}) {
      auto job = target->shell(sh.exitWith(code));
      job.captureOutput = capture;
      job.timeLimit = 20s;
      auto r = run(job);
      EXPECT_TRUE(r.started) << r.error;
      EXPECT_EQ(r.exitCode, code) << "capture=" << capture;
      EXPECT_EQ(r.output, "");
    }
}

TEST_F(ProcessContract, ReadsOutputLargerThanThePipeWhileTheProgramRuns) {
  auto job = target->shell(selfCommand("--contract-print 300000"));
  job.captureOutput = true;
  job.timeLimit = 30s;
  auto r = run(job);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.output, std::string(300000, 'x'));
}

TEST_F(ProcessContract, TimeLimitEndsTheWholeTreeAndReturnsPromptly) {
  const auto pidFile = dir.path() / "sleeper.pid";
  // The shell has more to do after the sleeper, so it stays as the sleeper's parent.
  auto job = target->shell(sh.then(sleeper(pidFile), "echo unreachable"));
  job.captureOutput = true;
  job.timeLimit = target->startupAllowance() + 1s;
  const auto start = Clock::now();
  auto r = run(job);
  const auto took = Clock::now() - start;

  EXPECT_TRUE(r.started) << r.error;
  EXPECT_TRUE(r.timedOut);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_LT(took, job.timeLimit + 5s);
  ASSERT_TRUE(std::filesystem::exists(pidFile)) << "the sleeper did not start within the limit";
  const long pid = readPid(pidFile);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(target->processGone(pid, 5s)) << "the grandchild survived the time limit";
}

TEST_F(ProcessContract, GrandchildHoldingTheOutputOpenNeitherDelaysTheAnswerNorDies) {
  const auto pidFile = dir.path() / "background.pid";
  const auto waitMs = std::to_string(target->startupAllowance().count() * 2);
  auto command = sh.then(sh.background(sleeper(pidFile)),
                         sh.then(selfCommand("--contract-wait-file \"" + pidFile.string() + "\" " + waitMs), "echo done"));
  auto job = target->shell(command);
  job.captureOutput = true;
  job.timeLimit = 60s;
  const auto start = Clock::now();
  auto r = run(job);
  const auto took = Clock::now() - start;

  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(lines(r.output), std::vector<std::string>{"done"});
  EXPECT_LT(took, 25s) << "waited for the grandchild instead of the program";
  ASSERT_TRUE(std::filesystem::exists(pidFile));
  const long pid = readPid(pidFile);
  ASSERT_GT(pid, 0);
  // What the command started on purpose keeps running (a remote "start" of an application).
  EXPECT_FALSE(target->processGone(pid, 200ms)) << "a program the command left running was ended";
  target->endProcess(pid);
  EXPECT_TRUE(target->processGone(pid, 5s));
}

TEST_F(ProcessContract, MissingProgramIsReportedAsNotStarted) {
  auto job = target->missingProgram();
  if (!job) GTEST_SKIP() << "this backend does not start programs";
  auto r = run(*job);
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(ProcessContract, StartSelfGivesAChildThatCanBeWatchedAndKilled) {
  const auto pidFile = dir.path() / "self.pid";
  auto started = target->platform().processes.startSelf({"--contract-sleep", "30000", pidFile.string()});
  ASSERT_TRUE(started) << started.error();
  auto child = std::move(*started);
  EXPECT_TRUE(child->running());

  const auto until = Clock::now() + target->startupAllowance() + 5s;
  while (!std::filesystem::exists(pidFile) && Clock::now() < until) std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(std::filesystem::exists(pidFile)) << "the child did not start";
  EXPECT_TRUE(child->running());

  child->kill();
  const auto killedBy = Clock::now() + 5s;
  while (child->running() && Clock::now() < killedBy) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(child->running());
  child->wait();  // returns at once for a finished child
  const long pid = readPid(pidFile);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(target->processGone(pid, 1s));
}

TEST_F(ProcessContract, WaitReturnsWhenTheChildExitsByItself) {
  auto started = target->platform().processes.startSelf({"--contract-sleep", "200", (dir.path() / "short.pid").string()});
  ASSERT_TRUE(started) << started.error();
  auto child = std::move(*started);
  std::thread waiter([&] { child->wait(); });
  const auto until = Clock::now() + target->startupAllowance() + 10s;
  while (child->running() && Clock::now() < until) std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(child->running());
  if (child->running()) child->kill();  // let the waiter end even when the test failed
  waiter.join();
}

}  // namespace
}  // namespace tavelo::agente::contract
