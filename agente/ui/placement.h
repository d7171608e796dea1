#pragma once
// Where a window of a given size goes on an area of the screen.
#include "agente/platform/image.h"

namespace tavelo::agente::ui {

// A width × height rectangle centred on `area`.
inline Rect centredIn(const Rect& area, int width, int height) {
  const int left = area.left + (area.width() - width) / 2, top = area.top + (area.height() - height) / 2;
  return Rect{left, top, left + width, top + height};
}

}  // namespace tavelo::agente::ui
