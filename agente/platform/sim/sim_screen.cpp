// screen.json: {"left", "top", "width", "height"} of the first monitor; 1920x1080 at 0,0 without it.
#include "agente/platform/sim/sim_screen.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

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

struct Colour {
  std::uint8_t r, g, b;
};

std::uint32_t fnv1a(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A pleasant colour from eight bits of the name's hash each.
Colour colourFrom(std::uint32_t bits, int floor) {
  auto channel = [&](int shift) { return std::uint8_t(floor + ((bits >> shift) & 0xFF) * (255 - floor) / 255); };
  return {channel(0), channel(8), channel(16)};
}

void fillRect(Image& img, int x0, int y0, int x1, int y1, Colour c) {
  x0 = std::clamp(x0, 0, img.width), x1 = std::clamp(x1, 0, img.width);
  y0 = std::clamp(y0, 0, img.height), y1 = std::clamp(y1, 0, img.height);
  for (int y = y0; y < y1; ++y)
    for (std::uint8_t* p = img.pixel(x0, y); p < img.pixel(x1, y); p += 4) p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
}

void paintGradient(Image& img, Colour top, Colour bottom) {
  for (int y = 0; y < img.height; ++y) {
    auto blend = [&](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a + (b - a) * y / std::max(1, img.height - 1)); };
    fillRect(img, 0, y, img.width, y + 1, {blend(top.r, bottom.r), blend(top.g, bottom.g), blend(top.b, bottom.b)});
  }
}

// The next pseudo-random word of a sequence seeded by the name (xorshift).
std::uint32_t nextBits(std::uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  return x ^ (x << 5);
}

// Three window shapes with a title bar, placed by the hash, then the taskbar.
void paintShapes(Image& img, std::uint32_t h) {
  const int w = img.width, ht = img.height;
  std::uint32_t bits = h | 1;  // xorshift never leaves zero
  for (int i = 0; i < 3; ++i) {
    bits = nextBits(bits);
    int x = int(bits % 50) * w / 100, y = int((bits >> 8) % 45) * ht / 100;
    int ww = (20 + int((bits >> 16) % 25)) * w / 100, wh = (20 + int((bits >> 24) % 25)) * ht / 100;
    fillRect(img, x, y, x + ww, y + wh, {240, 240, 240});
    fillRect(img, x, y, x + ww, y + std::max(1, ht / 36), colourFrom(bits, 40));
  }
  fillRect(img, 0, ht - std::max(1, ht / 25), w, ht, {32, 32, 40});
}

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

  std::optional<Image> capture(const Rect& area, std::string& error) override {
    if (area.width() <= 0 || area.height() <= 0) {
      error = "captura: area vazia";
      return std::nullopt;
    }
    auto wallpaper = standinWallpaper(*state_, area);
    Image image = wallpaper ? std::move(*wallpaper) : standinDesktop(computerName(*state_), area);
    if (auto overlay = currentOverlay()) overlay(image, area);
    return image;
  }

 private:
  static bool fits(std::int64_t v) { return v > -100000 && v < 100000; }  // a sane pixel range

  State state_;
};

}  // namespace

void setScreenOverlay(ScreenOverlay overlay) {
  std::lock_guard lock(overlayMu);
  overlayFn = std::move(overlay);
}

Image standinDesktop(std::string_view name, const Rect& area) {
  Image image;
  image.width = area.width();
  image.height = area.height();
  image.bgra.resize(std::size_t(image.width) * image.height * 4);
  const std::uint32_t h = fnv1a(name);
  paintGradient(image, colourFrom(h, 60), colourFrom(h * 2654435761u, 0));
  paintShapes(image, h);
  return image;
}

std::unique_ptr<IScreen> makeScreen(State state) { return std::make_unique<Screen>(std::move(state)); }

}  // namespace tavelo::agente::sim
