#pragma once
// How often the machine itself stood still during a window: a thread that asks to sleep 1 ms
// over and over, and counts the times it woke much later. On a virtual machine these pauses hit
// every process at once; a response time can never be shorter than the pause it fell into, so
// they bound the panel's p99 from below whatever the console does.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace tavelo::bench {

struct PauseFigures {
  std::uint64_t pauses = 0;  // wake-ups later than kPauseThreshold
  double longestMs = 0;
  double pausedMs = 0;       // the time lost in them altogether
};

// A wake-up this much later than asked counts as a pause.
inline constexpr std::chrono::milliseconds kPauseThreshold{2};

class PauseWatch {
 public:
  PauseWatch() = default;
  ~PauseWatch() { stop(); }
  PauseWatch(const PauseWatch&) = delete;
  PauseWatch& operator=(const PauseWatch&) = delete;

  // Watches until stop() or until `limit` has passed.
  void start(std::chrono::seconds limit);
  // The figures since start().
  PauseFigures stop();

 private:
  void watch(std::chrono::steady_clock::time_point hardStop);

  std::atomic<bool> stopping_{false};
  std::thread thread_;
  PauseFigures figures_;  // written by the thread only, read after it is joined
};

// Adds one wake-up that came `late` after the time asked for.
void tallyWakeUp(PauseFigures& f, std::chrono::nanoseconds late);

}  // namespace tavelo::bench
