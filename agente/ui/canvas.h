#pragma once
// The drawing kit: the few shapes every agent window is made of, recorded into a display list.
// Coordinates are client pixels already scaled by the caller; sizes of fonts are design sizes.
#include <string_view>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/display_list.h"
#include "agente/ui/scale.h"
#include "agente/ui/text_measurer.h"

namespace tavelo::agente::ui {

class Canvas {
 public:
  Canvas(Scale scale, ITextMeasurer& measurer) : scale_(scale), measurer_(measurer) {}

  int sc(double length) const { return scale_(length); }
  Scale scale() const { return scale_; }
  Font fText(bool bold, double size) const;

  void fillRect(int l, int t, int r, int b, Color c);
  void fillRR(int l, int t, int r, int b, int radius, Color c);
  void card(int l, int t, int r, int b, int radius, Color fill, Color border);
  void fillCircle(int cx, int cy, int radius, Color c);
  void drawText(std::string_view text, Rect box, const Font& font, Color c, unsigned flags);
  int measureText(std::string_view text, int width, const Font& font, unsigned flags);
  // Where each code point of a one-line text ends (ITextMeasurer::extents).
  std::vector<int> extents(std::string_view text, const Font& font) { return measurer_.extents(text, font); }
  // Stretches the whole picture over `box` (right/bottom excluded).
  void drawImage(std::shared_ptr<const Image> image, Rect box);
  void iconBadge(int cx, int cy, int radius, Color disc, Color glyphColor, char32_t glyph, double glyphSize);

  const DisplayList& list() const { return list_; }
  DisplayList take() { return std::move(list_); }

 private:
  Scale scale_;
  ITextMeasurer& measurer_;
  DisplayList list_;
};

}  // namespace tavelo::agente::ui
