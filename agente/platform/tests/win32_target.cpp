// The contract target for the Windows backend, run under Wine here: the shell is cmd.exe.
#include <windows.h>

#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "agente/platform/tests/contract_target.h"
#include "agente/platform/win32/win32_platform.h"

namespace tavelo::agente::contract {
namespace {

std::string cmdThen(const std::string& a, const std::string& b) { return a + " & " + b; }
std::string cmdBackground(const std::string& c) { return "start /b \"\" " + c; }
std::string cmdToStderr(const std::string& c) { return c + " 1>&2"; }
std::string cmdExitWith(int code) { return "exit /b " + std::to_string(code); }

class Win32Target final : public ContractTarget {
 public:
  Platform& platform() override { return owner_->platform(); }

  RunSpec shell(const std::string& command) override {
    RunSpec job;
    job.program = "cmd.exe";
    job.rawCommandLine = "cmd.exe /d /s /c \"" + command + "\"";
    return job;
  }

  const ShellSyntax& syntax() override {
    static const ShellSyntax cmd{cmdThen, cmdBackground, cmdToStderr, cmdExitWith};
    return cmd;
  }

  std::optional<RunSpec> missingProgram() override {
    RunSpec job;
    job.program = "C:\\tavelo-nao-existe\\programa.exe";
    job.args = {"a"};
    return job;
  }

  void endProcess(long pid) override {
    if (HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid))) {
      TerminateProcess(h, 1);
      CloseHandle(h);
    }
  }

  bool processGone(long pid, std::chrono::milliseconds patience) override {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!h) return true;
    bool gone = WaitForSingleObject(h, static_cast<DWORD>(patience.count())) == WAIT_OBJECT_0;
    CloseHandle(h);
    return gone;
  }

  // Starting a process under Wine takes far longer than on Windows itself.
  std::chrono::milliseconds startupAllowance() override { return std::chrono::milliseconds(4000); }

 private:
  std::unique_ptr<OwnedPlatform> owner_ = win32::makeWin32Platform();
};

}  // namespace

std::unique_ptr<ContractTarget> makeContractTarget() { return std::make_unique<Win32Target>(); }

}  // namespace tavelo::agente::contract
