#include "agente/ui/canvas.h"

#include "agente/platform/image.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

Font Canvas::fText(bool bold, double size) const { return Font{sc(size), bold ? 600 : 400, kTextFace}; }

void Canvas::fillRect(int l, int t, int r, int b, Color c) {
  list_.push_back(DrawOp{DrawOp::Kind::rect, Rect{l, t, r, b}, 0, c, {}, {}, 0});
}

void Canvas::drawImage(std::shared_ptr<const Image> image, Rect box) {
  DrawOp op{DrawOp::Kind::image, box, 0, {}, {}, {}, 0};
  op.image = std::move(image);
  list_.push_back(std::move(op));
}

void Canvas::fillRR(int l, int t, int r, int b, int radius, Color c) {
  list_.push_back(DrawOp{DrawOp::Kind::roundRect, Rect{l, t, r, b}, radius, c, {}, {}, 0});
}

void Canvas::card(int l, int t, int r, int b, int radius, Color fill, Color border) {
  fillRR(l, t, r, b, radius, border);
  fillRR(l + 1, t + 1, r - 1, b - 1, radius - 1, fill);
}

void Canvas::fillCircle(int cx, int cy, int radius, Color c) {
  list_.push_back(DrawOp{DrawOp::Kind::circle, Rect{cx - radius, cy - radius, cx + radius, cy + radius}, radius, c, {}, {}, 0});
}

void Canvas::drawText(std::string_view text, Rect box, const Font& font, Color c, unsigned flags) {
  list_.push_back(DrawOp{DrawOp::Kind::text, box, 0, c, std::string(text), font, flags});
}

int Canvas::measureText(std::string_view text, int width, const Font& font, unsigned flags) {
  return measurer_.height(text, width, font, flags);
}

void Canvas::iconBadge(int cx, int cy, int radius, Color disc, Color glyphColor, char32_t glyph, double glyphSize) {
  fillCircle(cx, cy, radius, disc);
  drawText(utf8Of(glyph), Rect{cx - radius, cy - radius, cx + radius + 1, cy + radius + 1},
           Font{sc(glyphSize), 400, kSymbolFace}, glyphColor, kCenter | kVCenter | kSingleLine);
}

}  // namespace tavelo::agente::ui
