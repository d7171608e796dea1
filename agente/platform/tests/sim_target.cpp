// The contract target for the stand-in: a fresh state directory per test.
#include <signal.h>

#include <fstream>
#include <thread>

#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "agente/platform/sim/sim_platform.h"
#include "agente/platform/tests/contract_target.h"
#include "agente/platform/tests/test_dir.h"

namespace tavelo::agente::contract {
namespace {

std::string shThen(const std::string& a, const std::string& b) { return a + "; " + b; }
std::string shBackground(const std::string& c) { return "{ " + c + " & }"; }
std::string shToStderr(const std::string& c) { return c + " 1>&2"; }
std::string shExitWith(int code) { return "exit " + std::to_string(code); }

// Gone means no such process or a zombie nobody has reaped yet (it runs no more).
bool isGoneNow(long pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return true;
  std::string line;
  std::getline(stat, line);
  auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

class SimTarget final : public ContractTarget {
 public:
  Platform& platform() override { return owner_->platform(); }

  RunSpec shell(const std::string& command) override {
    RunSpec job;
    job.program = "/bin/sh";
    job.rawCommandLine = command;
    return job;
  }

  const ShellSyntax& syntax() override {
    static const ShellSyntax sh{shThen, shBackground, shToStderr, shExitWith};
    return sh;
  }

  std::optional<RunSpec> missingProgram() override { return std::nullopt; }

  void endProcess(long pid) override { ::kill(static_cast<pid_t>(pid), SIGKILL); }

  bool processGone(long pid, std::chrono::milliseconds patience) override {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!isGoneNow(pid)) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::chrono::milliseconds startupAllowance() override { return std::chrono::milliseconds(1000); }

 private:
  TestDir dir_;
  std::unique_ptr<OwnedPlatform> owner_ = sim::makeSimPlatform(dir_.path() / "standin");
};

}  // namespace

std::unique_ptr<ContractTarget> makeContractTarget() { return std::make_unique<SimTarget>(); }

}  // namespace tavelo::agente::contract
