#include "bench/pause_watch.h"

#include <algorithm>

namespace tavelo::bench {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kTick{1};
}  // namespace

void tallyWakeUp(PauseFigures& f, std::chrono::nanoseconds late) {
  if (late <= kPauseThreshold) return;
  const double ms = std::chrono::duration<double, std::milli>(late).count();
  ++f.pauses;
  f.longestMs = std::max(f.longestMs, ms);
  f.pausedMs += ms;
}

void PauseWatch::start(std::chrono::seconds limit) {
  stop();
  figures_ = {};
  stopping_ = false;
  const auto hardStop = Clock::now() + limit;
  thread_ = std::thread([this, hardStop] { watch(hardStop); });
}

PauseFigures PauseWatch::stop() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  return figures_;
}

void PauseWatch::watch(Clock::time_point hardStop) {
  while (!stopping_ && Clock::now() < hardStop) {
    const auto asked = Clock::now() + kTick;
    std::this_thread::sleep_until(asked);
    tallyWakeUp(figures_, Clock::now() - asked);
  }
}

}  // namespace tavelo::bench
