#include "agente/platform/system_clock.h"

#include <condition_variable>
#include <mutex>

namespace tavelo::agente {

std::chrono::system_clock::time_point SystemClock::now() { return std::chrono::system_clock::now(); }

std::chrono::steady_clock::time_point SystemClock::steadyNow() { return std::chrono::steady_clock::now(); }

bool SystemClock::sleepOrStop(std::stop_token stop, std::chrono::milliseconds d) {
  // A private mutex and condition per call: nothing but the stop request ever wakes it.
  std::mutex mu;
  std::condition_variable_any cv;
  std::unique_lock lock(mu);
  cv.wait_for(lock, stop, d, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace tavelo::agente
