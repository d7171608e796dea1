#pragma once
// IChild over a process id. Safe to use from several threads: exactly one of them reaps the
// child, and the id is never signalled after it was reaped (it may belong to someone else then).
#include <sys/types.h>

#include <mutex>

#include "agente/platform/child.h"

namespace tavelo::agente::sim {

class PosixChild final : public IChild {
 public:
  explicit PosixChild(pid_t pid) : pid_(pid) {}
  ~PosixChild() override;  // does not end the child; reaps it when it has already exited

  bool running() override;
  void wait() override;
  void kill() override;

 private:
  bool reapIfExitedLocked();

  const pid_t pid_;
  std::mutex mu_;
  bool reaped_ = false;
};

}  // namespace tavelo::agente::sim
