#pragma once
// Where the lines of a text go in its box, the one layout the stand-in both measures and draws
// with, so that what a window centres, wraps or cuts is where the pixels land.
#include <string>
#include <string_view>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/text_measurer.h"

namespace tavelo::agente::ui {

// One way of drawing text: how wide a line is and how tall each line is.
struct TextMetrics {
  WidthOf width;
  int lineHeight = 0;
};

// FixedMeasurer's metrics, the blocks' layout.
TextMetrics fixedMetrics(const Font& font);

struct PlacedLine {
  std::string text;
  int x = 0, y = 0;  // the line's left and top
};

// The lines as the system's text drawing places them: broken as breakLines does, each centred
// with kCenter, the block centred with kVCenter, lines that would pass the bottom left out (the
// first always stays), and with kEndEllipsis the last line shown, when text was left out, and
// every line wider than the box cut to end in "…".
std::vector<PlacedLine> placeLines(std::string_view text, const Rect& box, unsigned flags, const TextMetrics& m);

// The height the text needs at `width`: all its lines, 0 for an empty text.
int textHeight(std::string_view text, int width, unsigned flags, const TextMetrics& m);

}  // namespace tavelo::agente::ui
