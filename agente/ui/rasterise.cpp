#include "agente/ui/rasterise.h"

#include <algorithm>

#include "agente/platform/image.h"
#include "agente/ui/font_measurer.h"

namespace tavelo::agente::ui {

namespace {

struct Target {
  Image& image;
  int ox, oy, alpha;

  // `weight` (0..255) scales the opacity, for anti-aliased edges.
  void put(int x, int y, Color c, int weight = 255) {
    x += ox;
    y += oy;
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    auto* p = image.pixel(x, y);
    const int a = alpha * weight / 255;
    if (a >= 255) {
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
      return;
    }
    auto mix = [&](std::uint8_t under, std::uint8_t over) {
      return static_cast<std::uint8_t>((over * a + under * (255 - a)) / 255);
    };
    p[0] = mix(p[0], c.b);
    p[1] = mix(p[1], c.g);
    p[2] = mix(p[2], c.r);
    p[3] = 255;
  }

  // Pixels of [l, r) × [t, b) for which `inside` holds.
  template <class Inside>
  void fill(int l, int t, int r, int b, Color c, const Inside& inside) {
    l = std::max(l, -ox);
    t = std::max(t, -oy);
    r = std::min(r, image.width - ox);
    b = std::min(b, image.height - oy);
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (inside(x, y)) put(x, y, c);
  }

  // The glyph's coverage at (left, top), only inside `clip`.
  void blend(const Glyph& g, int left, int top, Color c, const Rect& clip) {
    const int l = std::max({left, clip.left, -ox}), r = std::min({left + g.width, clip.right, image.width - ox});
    const int t = std::max({top, clip.top, -oy}), b = std::min({top + g.height, clip.bottom, image.height - oy});
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (const int w = g.coverage[std::size_t(y - top) * g.width + (x - left)]) put(x, y, c, w);
  }
};

bool inEllipse(int x, int y, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return true;
  double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

void roundRect(Target& to, const DrawOp& op) {
  const Rect& b = op.box;  // right and bottom included
  const int r = std::max(0, op.radius);
  to.fill(b.left, b.top, b.right + 1, b.bottom + 1, op.color, [&](int x, int y) {
    double cx = x < b.left + r ? b.left + r : (x > b.right - r ? b.right + 1 - r : x + 0.5);
    double cy = y < b.top + r ? b.top + r : (y > b.bottom - r ? b.bottom + 1 - r : y + 0.5);
    return inEllipse(x, y, cx, cy, r, r);
  });
}

void circle(Target& to, const DrawOp& op) {
  const Rect& b = op.box;
  const double cx = (b.left + b.right + 1) / 2.0, cy = (b.top + b.bottom + 1) / 2.0, r = op.radius + 0.5;
  to.fill(b.left, b.top, b.right + 1, b.bottom + 1, op.color, [&](int x, int y) { return inEllipse(x, y, cx, cy, r, r); });
}

bool inBox(const Rect& b, int x, int y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

// Today's stand-in without a font: one block per character, at FixedMeasurer's advance.
void blockText(Target& to, const DrawOp& op) {
  const int advance = FixedMeasurer::advance(op.font), h = op.font.h;
  for (const auto& line : placeLines(op.text, op.box, op.flags, fixedMetrics(op.font))) {
    int x = line.x;
    forEachCodePoint(line.text, [&](char32_t c) {
      if (c != ' ')
        to.fill(x + 1, line.y + h / 5, x + advance - 1, line.y + h, op.color, [&](int px, int py) { return inBox(op.box, px, py); });
      x += advance;
    });
  }
}

// Glyph by glyph, each blended by its coverage and clipped to the operation's box.
void fontText(Target& to, const DrawOp& op) {
  FontSession session;
  for (const auto& line : placeLines(op.text, op.box, op.flags, fontMetrics(session, op.font))) {
    int x = line.x;
    forEachCodePoint(line.text, [&](char32_t c) {
      const Glyph& g = session.glyph(op.font, c);
      to.blend(g, x + g.x, line.y + g.y, op.color, op.box);
      x += g.advance;
    });
  }
}

// Nearest pixel: the stand-in's screen only has to show what the picture is.
void picture(Target& to, const DrawOp& op) {
  const Image* src = op.image.get();
  const Rect& b = op.box;
  if (!src || src->width <= 0 || src->height <= 0 || b.width() <= 0 || b.height() <= 0) return;
  if (src->bgra.size() < std::size_t(src->width) * src->height * 4) return;
  const int l = std::max(b.left, -to.ox), t = std::max(b.top, -to.oy);
  const int r = std::min(b.right, to.image.width - to.ox), bottom = std::min(b.bottom, to.image.height - to.oy);
  for (int y = t; y < bottom; ++y) {
    const int sy = int(std::int64_t(y - b.top) * src->height / b.height());
    for (int x = l; x < r; ++x) {
      const std::uint8_t* p = src->pixel(int(std::int64_t(x - b.left) * src->width / b.width()), sy);
      to.put(x, y, Color{p[2], p[1], p[0]});
    }
  }
}

}  // namespace

void rasterise(const DisplayList& list, Image& image, int originX, int originY, int alpha, TextInk ink) {
  Target to{image, originX, originY, std::clamp(alpha, 0, 255)};
  if (ink == TextInk::font && !GlyphCache::shared().available()) ink = TextInk::blocks;
  for (const auto& op : list) {
    switch (op.kind) {
      case DrawOp::Kind::rect:
        to.fill(op.box.left, op.box.top, op.box.right, op.box.bottom, op.color, [](int, int) { return true; });
        break;
      case DrawOp::Kind::roundRect: roundRect(to, op); break;
      case DrawOp::Kind::circle: circle(to, op); break;
      case DrawOp::Kind::text: ink == TextInk::font ? fontText(to, op) : blockText(to, op); break;
      case DrawOp::Kind::image: picture(to, op); break;
    }
  }
}

}  // namespace tavelo::agente::ui
