#pragma once
// Screen areas and pictures, as the screen, the encoders and the windows share them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavelo::agente {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  // Right and bottom edges excluded.
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// A screen picture: 4 bytes a pixel in B, G, R, A order (the screen device's own layout), rows
// top-down without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;

  std::uint8_t* pixel(int x, int y) { return bgra.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* pixel(int x, int y) const {
    return bgra.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

}  // namespace tavelo::agente
