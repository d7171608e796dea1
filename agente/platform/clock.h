#pragma once
// Wall time, monotonic time and a sleep that a stop request cuts short.
#include <chrono>
#include <stop_token>

namespace tavelo::agente {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::chrono::system_clock::time_point now() = 0;
  virtual std::chrono::steady_clock::time_point steadyNow() = 0;
  // Sleeps for `d`; returns true when it elapsed, false when `stop` was requested first.
  virtual bool sleepOrStop(std::stop_token stop, std::chrono::milliseconds d) = 0;
};

}  // namespace tavelo::agente
