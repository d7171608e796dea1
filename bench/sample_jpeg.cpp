#include "bench/sample_jpeg.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "agente/platform/jpeg_encoder.h"

namespace tavelo::bench {

namespace {

constexpr int kSearchSteps = 14;
constexpr int kMaxNoise = 96;
constexpr int kLineHeight = 12;
constexpr int kGlyphRows = 8;

// Small deterministic generator: the same picture on every run.
class XorShift {
 public:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double unit() { return (next() & 0xFFFFFF) / static_cast<double>(0x1000000); }

 private:
  std::uint32_t state_ = 0x9E3779B9u;
};

void setPixel(agente::Image& img, int x, int y, int r, int g, int b) {
  std::uint8_t* p = img.pixel(x, y);
  p[0] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
  p[1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
  p[2] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
  p[3] = 255;
}

// `detail` in [0, 1]: how dense the text is and how much noise lies on top.
agente::Image paintDesktop(int width, int height, double detail) {
  agente::Image img{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  XorShift rng;
  const int noise = static_cast<int>(detail * kMaxNoise);
  const int windowLeft = width / 10, windowRight = width * 9 / 10;
  const int windowTop = height / 8, windowBottom = height * 7 / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inWindow = x >= windowLeft && x < windowRight && y >= windowTop && y < windowBottom;
      const bool textRow = inWindow && (y - windowTop) % kLineHeight < kGlyphRows;
      int base = inWindow ? 245 : 40 + 120 * y / height;
      if (textRow && rng.unit() < detail) base = 30;
      const int jitter = noise ? static_cast<int>(rng.next() % (2 * noise + 1)) - noise : 0;
      setPixel(img, x, y, base + jitter, base + jitter / 2, inWindow ? base : base + 60 + jitter);
    }
  }
  return img;
}

std::size_t distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::string makeSampleJpeg(const JpegSpec& desc) {
  // More detail means a larger file: bisect the detail for the target size.
  // The agent's own encoder, so the frames are what a notebook sends.
  const std::unique_ptr<agente::IJpeg> encoder = agente::makeJpegEncoder();
  double low = 0, high = 1;
  std::string best;
  for (int step = 0; step < kSearchSteps; ++step) {
    const double detail = (low + high) / 2;
    auto encoded = encoder->encode(paintDesktop(desc.width, desc.height, detail), desc.quality);
    if (!encoded || encoded->empty()) return {};
    const std::string& jpeg = *encoded;
    if (best.empty() || distance(jpeg.size(), desc.targetBytes) < distance(best.size(), desc.targetBytes))
      best = jpeg;
    (jpeg.size() < desc.targetBytes ? low : high) = detail;
  }
  return best;
}

}  // namespace tavelo::bench
