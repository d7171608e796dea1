// The real clock, whose wall time tests may move: clock.json {"offsetSeconds": N} adds N seconds
// to now() (re-read on every call), so a release of minutes can end within a test's seconds.
// Monotonic time and sleeps stay real.
#include "agente/platform/clock.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/system_clock.h"

namespace tavelo::agente::sim {

namespace {

class Clock final : public IClock {
 public:
  explicit Clock(State state) : state_(std::move(state)) {}

  std::chrono::system_clock::time_point now() override {
    std::int64_t offset = 0;
    if (auto file = state_->read("clock.json")) json::readInt(*file, "offsetSeconds", offset);
    return real_.now() + std::chrono::seconds(offset);
  }
  std::chrono::steady_clock::time_point steadyNow() override { return real_.steadyNow(); }
  bool sleepOrStop(std::stop_token stop, std::chrono::milliseconds d) override { return real_.sleepOrStop(stop, d); }

 private:
  State state_;
  SystemClock real_;
};

}  // namespace

std::unique_ptr<IClock> makeClock(State state) { return std::make_unique<Clock>(std::move(state)); }

}  // namespace tavelo::agente::sim
