#include "agente/features/block/block_state.h"

#include <algorithm>

namespace tavelo::agente::features::block {

void setBlocked(BlockState& s, bool blocked, SteadyTime now) {
  if (blocked && !s.blocked) s.blockedAt = now;
  s.blocked = blocked;
}

bool blockOutlivedConsole(const BlockState& s, std::optional<SteadyTime> consoleAwaySince, SteadyTime now) {
  if (!s.blocked || !consoleAwaySince) return false;
  return now - std::max(*consoleAwaySince, s.blockedAt) > kBlockWithoutConsole;
}

void BlockRecord::set(bool blocked, SteadyTime now) {
  std::lock_guard lock(mu_);
  setBlocked(state_, blocked, now);
}

bool BlockRecord::blocked() {
  std::lock_guard lock(mu_);
  return state_.blocked;
}

bool BlockRecord::releaseIfOutlived(std::optional<SteadyTime> consoleAwaySince, SteadyTime now) {
  std::lock_guard lock(mu_);
  if (!blockOutlivedConsole(state_, consoleAwaySince, now)) return false;
  state_.blocked = false;
  return true;
}

}  // namespace tavelo::agente::features::block
