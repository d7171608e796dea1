#include "bench/sample_jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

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

struct Rgb {
  std::vector<unsigned char> pixels;
  int width, height;
  void set(int x, int y, int r, int g, int b) {
    auto* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    p[0] = static_cast<unsigned char>(std::clamp(r, 0, 255));
    p[1] = static_cast<unsigned char>(std::clamp(g, 0, 255));
    p[2] = static_cast<unsigned char>(std::clamp(b, 0, 255));
  }
};

// `detail` in [0, 1]: how dense the text is and how much noise lies on top.
Rgb paintDesktop(int width, int height, double detail) {
  Rgb img{std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 3), width, height};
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
      img.set(x, y, base + jitter, base + jitter / 2, inWindow ? base : base + 60 + jitter);
    }
  }
  return img;
}

std::string encode(const Rgb& img, int quality) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitCompress(), tjDestroy);
  if (!handle) return {};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(handle.get(), img.pixels.data(), img.width, 0, img.height, TJPF_RGB, &out, &size,
                             TJSAMP_420, quality, TJFLAG_FASTDCT);
  std::string jpeg;
  if (rc == 0) jpeg.assign(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  return jpeg;
}

std::size_t distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

std::string makeSampleJpeg(const JpegSpec& desc) {
  // More detail means a larger file: bisect the detail for the target size.
  double low = 0, high = 1;
  std::string best;
  for (int step = 0; step < kSearchSteps; ++step) {
    const double detail = (low + high) / 2;
    std::string jpeg = encode(paintDesktop(desc.width, desc.height, detail), desc.quality);
    if (jpeg.empty()) return {};
    if (best.empty() || distance(jpeg.size(), desc.targetBytes) < distance(best.size(), desc.targetBytes))
      best = jpeg;
    (jpeg.size() < desc.targetBytes ? low : high) = detail;
  }
  return best;
}

}  // namespace tavelo::bench
