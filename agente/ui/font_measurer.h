#pragma once
// The stand-in's text measurer: the advances and line height of the font its rasteriser draws
// with (FixedMeasurer's when no font is installed), laid out as the rasteriser lays text out.
#include "agente/ui/glyph_cache.h"
#include "agente/ui/text_layout.h"

namespace tavelo::agente::ui {

// The metrics of `font` for text drawn within `session`.
TextMetrics fontMetrics(FontSession& session, const Font& font);

class FontMeasurer final : public ITextMeasurer {
 public:
  int height(std::string_view text, int width, const Font& font, unsigned flags) override;
  std::vector<int> extents(std::string_view text, const Font& font) override;
  // The width of one line of text.
  int width(std::string_view text, const Font& font);
};

}  // namespace tavelo::agente::ui
