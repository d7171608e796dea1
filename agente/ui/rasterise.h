#pragma once
// Paints a display list into a BGRA picture, roughly: shapes exactly, text as one block per
// character laid out like the fixed measurer lays it out. Enough for a thumbnail to show what
// the student sees; the stand-in's screen uses it.
#include "agente/platform/platform.h"
#include "agente/ui/display_list.h"

namespace tavelo::agente::ui {

// Window client (0, 0) lands on (originX, originY) of the picture; alpha 0..255 blends.
void rasterise(const DisplayList& list, Image& image, int originX, int originY, int alpha = 255);

}  // namespace tavelo::agente::ui
