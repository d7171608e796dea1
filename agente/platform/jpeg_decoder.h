#pragma once
// JPEG decoding (the teacher's shared frames): the system's decoder behind one small interface
// (TurboJPEG on Linux, WIC on Windows), beside the encoder. The declared size is read first, so that a frame too big
// for any screen is refused before a single pixel is decoded.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "agente/platform/image.h"

namespace tavelo::agente {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// One decoder serves one thread at a time.
class IJpegDecoder {
 public:
  virtual ~IJpegDecoder() = default;
  // The size the image's header declares; nothing when it is not a readable JPEG.
  virtual std::optional<PictureSize> readSize(std::string_view jpeg) = 0;
  // The picture in BGRA, top row first (alpha 255); nothing when decoding fails.
  virtual std::optional<Image> decode(std::string_view jpeg) = 0;
};

std::unique_ptr<IJpegDecoder> makeJpegDecoder();

}  // namespace tavelo::agente
