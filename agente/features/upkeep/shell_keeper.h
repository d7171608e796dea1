#pragma once
// The desktop shell of the helper's session: started when it is missing, and restarted when a
// lock the shell shows changed (the helper then ends, and the service starts a fresh one). The
// shell mutex keeps the one-time check from starting Explorer while a restart is killing it; a
// second restart asked for during one is ignored.
#include <atomic>
#include <mutex>
#include <stop_token>

#include "agente/platform/platform.h"

namespace tavelo::agente::features::upkeep {

class ShellKeeper {
 public:
  explicit ShellKeeper(Platform& platform) : p_(platform) {}

  // Explorer runs in this session.
  bool explorerRunning();
  // Starts Explorer when it does not run, unless a restart holds the shell.
  void ensureRunning();
  // Kills Explorer and waits for it back, starting it where Windows does not. False when another
  // restart already runs (nothing done) or `stop` came first; true when the helper should end.
  bool restart(std::stop_token stop);

 private:
  void startExplorer();
  // Checks once a second, up to `times`, whether Explorer is back.
  bool cameBack(std::stop_token stop, int times);

  Platform& p_;
  std::mutex shell_;                    // the shell mutex
  std::atomic<bool> restarting_{false};  // once set, stays set: the helper ends after a restart
};

}  // namespace tavelo::agente::features::upkeep
