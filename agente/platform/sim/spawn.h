#pragma once
// posix_spawn with the few set-ups the stand-in needs; safe to call from any thread.
#include <sys/types.h>

#include <string>
#include <vector>

#include "base/result.h"

namespace tavelo::agente::sim {

enum class OutputTo { inherit, discard, fd };

struct SpawnOptions {
  std::string program;            // full path
  std::vector<std::string> argv;  // argv[0] included
  OutputTo output = OutputTo::inherit;
  int outputFd = -1;      // with OutputTo::fd: becomes both standard output and standard error
  bool newGroup = false;  // leads its own process group, so the whole tree can be signalled
};

// The child's id. Standard input is always /dev/null.
Result<pid_t> spawnProcess(const SpawnOptions& options);

// Exit status as a number: the exit code, or 128 + signal like a shell reports it.
int exitCodeOf(int waitStatus);

}  // namespace tavelo::agente::sim
