#pragma once
// Paints a display list into a BGRA picture: shapes exactly, text with the stand-in's font
// (glyph_cache.h) laid out as FontMeasurer measures it, so a thumbnail shows what the student
// reads. The stand-in's screen uses it.
#include "agente/platform/image.h"
#include "agente/ui/display_list.h"

namespace tavelo::agente::ui {

// How text is inked: with the font, or one block per character as FixedMeasurer lays it out
// (what is drawn when no font is installed).
enum class TextInk { font, blocks };

// Window client (0, 0) lands on (originX, originY) of the picture; alpha 0..255 blends.
void rasterise(const DisplayList& list, Image& image, int originX, int originY, int alpha = 255,
               TextInk ink = TextInk::font);

}  // namespace tavelo::agente::ui
