// screen.json: {"left", "top", "width", "height"} of the first monitor; 1920x1080 at 0,0 without it.
#include "agente/platform/sim/sim_parts.h"

namespace tavelo::agente::sim {

namespace {

class Screen final : public IScreen {
 public:
  explicit Screen(State state) : state_(std::move(state)) {}

  Rect primaryMonitor() override {
    std::int64_t left = 0, top = 0, width = 1920, height = 1080;
    if (auto file = state_->read("screen.json")) {
      json::readInt(*file, "left", left);
      json::readInt(*file, "top", top);
      json::readInt(*file, "width", width);
      json::readInt(*file, "height", height);
    }
    if (!fits(left) || !fits(top) || !fits(width) || !fits(height) || width <= 0 || height <= 0)
      return Rect{0, 0, 1920, 1080};
    return Rect{int(left), int(top), int(left + width), int(top + height)};
  }

 private:
  static bool fits(std::int64_t v) { return v > -100000 && v < 100000; }  // a sane pixel range

  State state_;
};

}  // namespace

std::unique_ptr<IScreen> makeScreen(State state) { return std::make_unique<Screen>(std::move(state)); }

}  // namespace tavelo::agente::sim
