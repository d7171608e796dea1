#pragma once
// A real JPEG of a made-up desktop (windows with lines of "text" on a gradient), tuned to about
// the size that a notebook's thumbnail or live frame has. Made at start-up, never stored.
#include <cstddef>
#include <string>

namespace tavelo::bench {

struct JpegSpec {
  int width = 480;
  int height = 270;
  int quality = 55;
  std::size_t targetBytes = 30 * 1024;
};

// The JPEG whose size comes closest to the target (within a few per cent when the picture can
// reach it); empty when the encoder fails.
std::string makeSampleJpeg(const JpegSpec& desc);

}  // namespace tavelo::bench
