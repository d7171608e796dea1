// The contract test binary. Besides running the tests, it serves as the small program the
// process tests start, so they need no system tool beyond the shell:
//   --contract-sleep <ms> <pidfile>   writes its process id to <pidfile>, then sleeps
//   --contract-wait-file <path> <ms>  returns once <path> exists (status 1 after <ms>)
//   --contract-print <bytes>          writes that many 'x' to standard output
//   --contract-print-utf8             writes kUtf8Sample, as a program that chose UTF-8 output does
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "agente/platform/tests/contract_target.h"
#include "base/files.h"

#ifdef _WIN32
#include <process.h>
#define TAVELO_GETPID _getpid
#else
#include <unistd.h>
#define TAVELO_GETPID getpid
#endif

namespace {

using std::chrono::milliseconds;

int sleepMode(long ms, const char* pidFile) {
  {
    // Written beside and renamed, so a reader never sees a half-written number.
    std::filesystem::path tmp = std::string(pidFile) + ".tmp";
    std::ofstream(tmp) << TAVELO_GETPID() << "\n";
    std::filesystem::rename(tmp, pidFile);
  }
  std::this_thread::sleep_for(milliseconds(ms));
  return 0;
}

int waitFileMode(const char* path, long ms) {
  const auto until = std::chrono::steady_clock::now() + milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (std::filesystem::exists(path)) return 0;
    std::this_thread::sleep_for(milliseconds(20));
  }
  return 1;
}

int printMode(long bytes) {
  std::string chunk(4096, 'x');
  for (long left = bytes; left > 0; left -= static_cast<long>(chunk.size()))
    std::fwrite(chunk.data(), 1, std::min<std::size_t>(chunk.size(), static_cast<std::size_t>(left)), stdout);
  std::fflush(stdout);
  return 0;
}

int printUtf8Mode() {
  std::fputs(tavelo::agente::contract::kUtf8Sample, stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

namespace tavelo::agente::contract {

std::string selfCommand(const std::string& modeAndArgs) {
  std::string command = "\"";
  return command.append(tavelo::executablePath().string()).append("\" ").append(modeAndArgs);
}

}  // namespace tavelo::agente::contract

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--contract-sleep") == 0) return sleepMode(std::atol(argv[2]), argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "--contract-wait-file") == 0) return waitFileMode(argv[2], std::atol(argv[3]));
  if (argc == 3 && std::strcmp(argv[1], "--contract-print") == 0) return printMode(std::atol(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--contract-print-utf8") == 0) return printUtf8Mode();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
