#include "agente/platform/sim/posix_child.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

namespace tavelo::agente::sim {

PosixChild::~PosixChild() {
  std::lock_guard lock(mu_);
  reapIfExitedLocked();
}

bool PosixChild::reapIfExitedLocked() {
  if (reaped_) return true;
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid_, &status, WNOHANG);
  while (r < 0 && errno == EINTR);
  if (r == pid_ || (r < 0 && errno == ECHILD)) reaped_ = true;
  return reaped_;
}

bool PosixChild::running() {
  std::lock_guard lock(mu_);
  return !reapIfExitedLocked();
}

void PosixChild::wait() {
  // Wait without reaping and without the lock, then reap under it.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  std::lock_guard lock(mu_);
  reapIfExitedLocked();
}

void PosixChild::kill() {
  std::lock_guard lock(mu_);
  if (!reapIfExitedLocked()) ::kill(pid_, SIGKILL);
}

}  // namespace tavelo::agente::sim
