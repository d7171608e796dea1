#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "base/log_file.h"
#include "base/log_writer.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::logging;
using namespace std::chrono_literals;

namespace {

// What an output took, and a gate that stalls it like a terminal nobody reads until it opens.
class Gate {
 public:
  void write(std::string_view text) {
    std::unique_lock lock(mu_);
    ++writes_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
    text_ += text;
  }
  void waitForWrites(int count) {
    std::unique_lock lock(mu_);
    changed_.wait_for(lock, 5s, [&] { return writes_ >= count; });
  }
  void open() {
    std::lock_guard lock(mu_);
    open_ = true;
    changed_.notify_all();
  }
  std::string text() {
    std::lock_guard lock(mu_);
    return text_;
  }

 private:
  std::mutex mu_;
  std::condition_variable changed_;
  int writes_ = 0;
  bool open_ = false;
  std::string text_;
};

class GatedOutput : public LogOutput {
 public:
  explicit GatedOutput(Gate& gate) : gate_(gate) {}
  void write(std::string_view text) override { gate_.write(text); }

 private:
  Gate& gate_;
};

std::string lineOf(char c) { return std::string(9, c) + '\n'; }

TEST(LogWriter, AStalledOutputCostsLinesNotCallers) {
  Gate stalled;
  LogWriter writer(std::make_unique<GatedOutput>(stalled), 30);  // room for three lines of ten bytes
  writer.push(lineOf('a'));
  stalled.waitForWrites(1);  // the writer is stuck in the output with the first line
  for (char c : {'b', 'c', 'd', 'e', 'f'}) writer.push(lineOf(c));

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(writer.drain(start + 50ms));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

  stalled.open();
  ASSERT_TRUE(writer.drain(std::chrono::steady_clock::now() + 5s));
  const std::string text = stalled.text();
  EXPECT_TRUE(text.starts_with(lineOf('a') + lineOf('b') + lineOf('c') + lineOf('d'))) << text;
  EXPECT_TRUE(text.ends_with(" log: 2 linhas descartadas\n")) << text;

  writer.push(lineOf('g'));  // caught up: the count is not said again
  ASSERT_TRUE(writer.drain(std::chrono::steady_clock::now() + 5s));
  EXPECT_TRUE(stalled.text().ends_with("descartadas\n" + lineOf('g'))) << stalled.text();
}

TEST(LogWriter, WritesWhatIsQueuedBeforeItGoes) {
  Gate gate;
  gate.open();
  {
    LogWriter writer(std::make_unique<GatedOutput>(gate));
    for (char c : {'a', 'b', 'c'}) writer.push(lineOf(c));
  }
  EXPECT_EQ(gate.text(), lineOf('a') + lineOf('b') + lineOf('c'));
}

struct StartCase {
  std::size_t existing;
  bool kept;
};

class LogFileAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(LogFileAtStart, EmptiesAFileOverItsBound) {
  TempDir dir;
  const auto path = dir.path() / "registro.log";
  const std::string before(GetParam().existing, 'x');
  ASSERT_FALSE(writeFileAtomic(path, before, kModePublic));
  ASSERT_TRUE(LogFile::open(path, 100));
  EXPECT_EQ(readFile(path), GetParam().kept ? before : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LogFileAtStart,
                         ::testing::Values(StartCase{0, true}, StartCase{100, true}, StartCase{101, false}));

TEST(LogFile, IsEmptiedWhenTheLinesOfThisRunWouldComeToMoreThanItsBound) {
  TempDir dir;
  const auto path = dir.path() / "registro.log";
  const std::string kept(150, 'o');
  ASSERT_FALSE(writeFileAtomic(path, kept, kModePublic));
  auto file = LogFile::open(path, 200);
  ASSERT_TRUE(file);
  const std::string a = std::string(79, 'a') + '\n', b = std::string(79, 'b') + '\n', c = std::string(79, 'c') + '\n';
  file->write(a);
  file->write(b);
  EXPECT_EQ(readFile(path), kept + a + b);
  file->write(c);
  const std::string after = readFile(path).value_or("");
  EXPECT_TRUE(after.ends_with(" log: arquivo esvaziado (limite de 200 bytes)\n" + c)) << after;
  EXPECT_EQ(after.find(b), std::string::npos) << after;
  EXPECT_LE(after.size(), 200u);
}

TEST(LogFile, IsNothingWhereItCannotBeOpened) {
  TempDir dir;
  EXPECT_FALSE(LogFile::open(dir.path() / "nao-existe" / "registro.log", 100));
}

// Where the process under a death test logs: it runs as a child of the test process.
std::filesystem::path fatalLogOf(pid_t testProcess) {
  return std::filesystem::temp_directory_path() / ("tavelo-fatal-" + std::to_string(testProcess) + ".log");
}

TEST(LogDeathTest, AFatalLineIsWrittenEverywhereBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        logging::open(fatalLogOf(getppid()), 1 << 20);
        logging::fatalf("fim: %d", 7);
      },
      ::testing::ExitedWithCode(1), "fim: 7\n");
  const auto file = fatalLogOf(getpid());
  EXPECT_NE(readFile(file).value_or("").find(" fim: 7\n"), std::string::npos);
  std::filesystem::remove(file);
}

TEST(LogDeathTest, AStalledStandardErrorHoldsAnEndingProcessOnlyBriefly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EXIT(
      {
        alarm(20);  // a process that never ends fails the test instead of hanging it
        int pipeFds[2];
        if (pipe(pipeFds) != 0 || dup2(pipeFds[1], STDERR_FILENO) < 0) std::abort();
        const std::string filler(1000, 'x');  // far more than the pipe holds; nobody reads it
        for (int i = 0; i < 200; ++i) logging::line(filler);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
}

}  // namespace
