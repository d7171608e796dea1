#pragma once
// The agent's one shape of periodic work, for the service's tasks and the helper's alike: after a
// first pause, `pass` again and again, one period apart, until `stop`.
#include <chrono>
#include <functional>
#include <stop_token>

#include "agente/platform/clock.h"

namespace tavelo::agente {

inline void every(IClock& clock, std::stop_token stop, std::chrono::milliseconds first, std::chrono::milliseconds period,
                  const std::function<void()>& pass) {
  if (first.count() > 0 && !clock.sleepOrStop(stop, first)) return;
  do pass();
  while (clock.sleepOrStop(stop, period));
}

}  // namespace tavelo::agente
