#pragma once
// The real clock, shared by both backends: time itself needs no stand-in.
#include "agente/platform/clock.h"

namespace tavelo::agente {

class SystemClock final : public IClock {
 public:
  std::chrono::system_clock::time_point now() override;
  std::chrono::steady_clock::time_point steadyNow() override;
  bool sleepOrStop(std::stop_token stop, std::chrono::milliseconds d) override;
};

}  // namespace tavelo::agente
