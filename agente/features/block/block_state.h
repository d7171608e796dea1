#pragma once
// The service's record of the block, and when a block the console left behind is lifted.
#include <chrono>
#include <mutex>
#include <optional>

namespace tavelo::agente::features::block {

using SteadyTime = std::chrono::steady_clock::time_point;

inline constexpr std::chrono::seconds kBlockWithoutConsole{300};

struct BlockState {
  bool blocked = false;
  SteadyTime blockedAt{};  // when `blocked` last became true
};

// Sets the block flag, noting when it was set.
void setBlocked(BlockState& s, bool blocked, SteadyTime now);
// A block the console set is lifted when the console has been away for five minutes, counted
// from the later of the disconnection and the block itself. `consoleAwaySince` is empty while
// the console is connected.
bool blockOutlivedConsole(const BlockState& s, std::optional<SteadyTime> consoleAwaySince, SteadyTime now);

// The one owner of the block flag on the service: the console's commands and the helper's
// reports set it, the helper and the console are told of it, the guard's tick lifts it.
class BlockRecord {
 public:
  void set(bool blocked, SteadyTime now);
  bool blocked();
  // Lifts an outlived block; tells whether it did.
  bool releaseIfOutlived(std::optional<SteadyTime> consoleAwaySince, SteadyTime now);

 private:
  std::mutex mu_;
  BlockState state_;
};

}  // namespace tavelo::agente::features::block
