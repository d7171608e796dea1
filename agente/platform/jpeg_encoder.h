#pragma once
// JPEG encoding of screen pictures: the system's fast encoder behind one small interface, so the
// capture code is the same on every build and tests can encode for real.
#include <memory>
#include <string>

#include "agente/platform/image.h"
#include "base/result.h"

namespace tavelo::agente {

// One encoder serves one thread at a time.
class IJpeg {
 public:
  virtual ~IJpeg() = default;
  // Baseline JPEG of `image` at `quality` (1..100).
  virtual Result<std::string> encode(const Image& image, int quality) = 0;
};

// This build's encoder: TurboJPEG on Linux, WIC on Windows.
std::unique_ptr<IJpeg> makeJpegEncoder();

}  // namespace tavelo::agente
