#include "agente/platform/sim/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace tavelo::agente::sim {

namespace {

// RAII for the spawn attribute objects; posix_spawn copies nothing from them.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attrs;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attrs);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attrs);
  }
};

void routeOutput(const SpawnOptions& options, posix_spawn_file_actions_t& actions) {
  switch (options.output) {
    case OutputTo::inherit: return;
    case OutputTo::discard:
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      return;
    case OutputTo::fd:
      posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1);
      posix_spawn_file_actions_adddup2(&actions, options.outputFd, 2);
      return;
  }
}

// The agent's own signal set-up (ignored SIGPIPE, blocked signals) must not leak into programs.
void resetSignals(const SpawnOptions& options, posix_spawnattr_t& attrs) {
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attrs, &none);
  posix_spawnattr_setsigdefault(&attrs, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.newGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attrs, 0);
  }
  posix_spawnattr_setflags(&attrs, flags);
}

}  // namespace

Result<pid_t> spawnProcess(const SpawnOptions& options) {
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  routeOutput(options, setup.actions);
  resetSignals(options, setup.attrs);

  std::vector<char*> argv;
  for (const auto& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int rc = posix_spawn(&pid, options.program.c_str(), &setup.actions, &setup.attrs, argv.data(), environ);
  if (rc != 0) return Failure{options.program + ": " + std::strerror(rc)};
  return pid;
}

int exitCodeOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

}  // namespace tavelo::agente::sim
