#pragma once
// The upkeep loops' one shape: after a first pause (the service settles, the session starts),
// `pass` again and again until `stop`.
#include <chrono>
#include <functional>
#include <stop_token>

#include "agente/platform/clock.h"


namespace tavelo::agente::features::upkeep {

inline void every(IClock& clock, std::stop_token stop, std::chrono::milliseconds first, std::chrono::milliseconds period,
                  const std::function<void()>& pass) {
  if (!clock.sleepOrStop(stop, first)) return;
  do pass();
  while (clock.sleepOrStop(stop, period));
}

}  // namespace tavelo::agente::features::upkeep
