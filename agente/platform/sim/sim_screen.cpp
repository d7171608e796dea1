// screen.json: {"left", "top", "width", "height"} of the first monitor; 1920x1080 at 0,0 without it.
#include "agente/platform/sim/sim_screen.h"

#include <mutex>

#include "agente/platform/clock.h"
#include "agente/platform/image.h"
#include "agente/platform/screen.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/sim/sim_wallpaper.h"

namespace tavelo::agente::sim {

namespace {

std::mutex overlayMu;
ScreenOverlay overlayFn;

ScreenOverlay currentOverlay() {
  std::lock_guard lock(overlayMu);
  return overlayFn;
}

class Screen final : public IScreen {
 public:
  explicit Screen(State state) : state_(state), clock_(makeClock(state)) {}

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

  Result<Image> capture(const Rect& area) override {
    if (area.width() <= 0 || area.height() <= 0) return Failure{"captura: area vazia"};
    DesktopScene scene = desktopScene(*state_, primaryMonitor(), clock_->now());
    scene.wallpaper = standinWallpaper(*state_, scene.screen);
    Image image = standinDesktop(scene, area);
    if (auto overlay = currentOverlay()) overlay(image, area);
    return image;
  }

 private:
  static bool fits(std::int64_t v) { return v > -100000 && v < 100000; }  // a sane pixel range

  State state_;
  std::unique_ptr<IClock> clock_;  // the taskbar's clock
};

}  // namespace

void setScreenOverlay(ScreenOverlay overlay) {
  std::lock_guard lock(overlayMu);
  overlayFn = std::move(overlay);
}

std::unique_ptr<IScreen> makeScreen(State state) { return std::make_unique<Screen>(std::move(state)); }

}  // namespace tavelo::agente::sim
