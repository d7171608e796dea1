#pragma once
// Running programs: hidden runs with a time limit and captured output, this program again,
// ending processes by image name.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agente/platform/child.h"
#include "base/result.h"

namespace tavelo::agente {

struct RunSpec {
  std::string program;            // a bare name is a system tool (Windows: in System32)
  std::vector<std::string> args;  // each passed as one argument
  // When set, handed to the system unchanged as the whole command line instead of
  // program+args (Windows' raw command line; the stand-in runs it with /bin/sh -c).
  std::optional<std::string> rawCommandLine;
  std::chrono::milliseconds timeLimit{0};  // 0: wait without limit
  bool wait = true;                        // false: start and return at once
  bool captureOutput = false;              // standard output and error, merged
  // The program writes UTF-8 whatever the console's code page (it set that itself): its output
  // is taken as it is, not converted from the code page.
  bool utf8Output = false;
};

struct RunResult {
  bool started = false;
  int exitCode = -1;     // -1 when it did not start or reported no status
  bool timedOut = false; // the time limit ended the whole process tree
  std::string output;    // converted to UTF-8 when the system speaks another code page (see utf8Output)
  std::string error;     // why it did not start
};

class IProcesses {
 public:
  virtual ~IProcesses() = default;
  // Runs with a hidden window. The stand-in never runs a Windows system tool: it journals the
  // call and reports success, except for the remote-command job (rawCommandLine), which it runs.
  // A waited run owns the process tree it starts: the time limit ends all of it (timedOut, a
  // non-zero exit code); a program it leaves running on purpose once it exits keeps running.
  // Output is read until the program has exited or the limit has passed (a grandchild holding
  // the pipe open does not delay the answer) and kept up to kMaxRunOutput bytes (run_output.h).
  // An unwaited run answers at once: started, exit code -1.
  virtual RunResult run(const RunSpec& job) = 0;
  // The raw command line that runs `command` through the system's command interpreter, as the
  // remote-command job needs it (the stand-in's run() hands rawCommandLine to /bin/sh -c).
  virtual std::string shellCommandLine(const std::string& command) {
    return "cmd.exe /d /s /c \"" + command + "\"";
  }
  // Starts this executable again with `args` (hidden window).
  virtual Result<std::unique_ptr<IChild>> startSelf(const std::vector<std::string>& args) = 0;
  // Terminates (exit code 1) every process whose lower-cased image name is in `images` (lower
  // case); answers the names terminated, each once, in the order first terminated. Processes
  // that cannot be opened or terminated are skipped.
  virtual std::vector<std::string> terminateByImage(const std::vector<std::string>& images) = 0;
};

}  // namespace tavelo::agente
