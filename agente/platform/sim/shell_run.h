#pragma once
// Really runs a command line with /bin/sh -c: the stand-in's counterpart of the raw command
// lines that the Windows backend hands to the system.
#include <string>

#include "agente/platform/processes.h"

namespace tavelo::agente::sim {

// The command leads its own process group. When `job.wait` is set, the run owns that group:
// at the time limit the whole group is killed; what the shell left running when it exited by
// itself keeps running. Output (standard output and error merged) is read until the shell has
// exited or the limit has passed; a grandchild that holds the pipe open does not delay the
// answer. Without `wait`, the command is detached and the answer comes at once.
RunResult runShell(const std::string& commandLine, const RunSpec& job);

}  // namespace tavelo::agente::sim
