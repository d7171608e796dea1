#include "agente/ui/symbol_glyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "agente/ui/palette.h"

namespace tavelo::agente::ui {

namespace {

// One shape in unit coordinates (0..1 across the square, y down).
struct Shape {
  enum class Kind { stroke, arc, box, disc, triangle } kind;
  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

constexpr double kPen = 0.09;  // stroke width

Shape stroke(double x0, double y0, double x1, double y1) { return {Shape::Kind::stroke, x0, y0, x1, y1}; }
// A ring of radii rx, ry from angle a0 to a1 (degrees, counter-clockwise from the right).
Shape arc(double cx, double cy, double rx, double ry, double a0, double a1) { return {Shape::Kind::arc, cx, cy, rx, ry, a0, a1}; }
Shape ring(double cx, double cy, double r) { return arc(cx, cy, r, r, 0, 360); }
Shape box(double l, double t, double r, double b) { return {Shape::Kind::box, l, t, r, b}; }
Shape disc(double cx, double cy, double r) { return {Shape::Kind::disc, cx, cy, r}; }
Shape triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
  return {Shape::Kind::triangle, x0, y0, x1, y1, x2, y2};
}

double segmentDistance(double x, double y, const Shape& s) {
  const double dx = s.c - s.a, dy = s.d - s.b, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((x - s.a) * dx + (y - s.b) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(x - (s.a + t * dx), y - (s.b + t * dy));
}

bool onArc(double x, double y, const Shape& s) {
  const double nx = (x - s.a) / s.c, ny = (y - s.b) / s.d;
  const double radial = std::hypot(nx, ny);
  if (std::abs(radial - 1.0) * std::min(s.c, s.d) > kPen / 2) return false;
  double angle = std::atan2(-ny, nx) * 180.0 / std::numbers::pi;
  while (angle < s.e) angle += 360.0;
  return angle <= s.f;
}

bool inTriangle(double x, double y, const Shape& s) {
  auto side = [&](double ax, double ay, double bx, double by) { return (bx - ax) * (y - ay) - (by - ay) * (x - ax); };
  const double d0 = side(s.a, s.b, s.c, s.d), d1 = side(s.c, s.d, s.e, s.f), d2 = side(s.e, s.f, s.a, s.b);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

bool covers(const Shape& s, double x, double y) {
  switch (s.kind) {
    case Shape::Kind::stroke: return segmentDistance(x, y, s) <= kPen / 2;
    case Shape::Kind::arc: return onArc(x, y, s);
    case Shape::Kind::box: return x >= s.a && x <= s.c && y >= s.b && y <= s.d;
    case Shape::Kind::disc: return std::hypot(x - s.a, y - s.b) <= s.c;
    case Shape::Kind::triangle: return inTriangle(x, y, s);
  }
  return false;
}

std::vector<Shape> outline(double l, double t, double r, double b) {
  return {stroke(l, t, r, t), stroke(r, t, r, b), stroke(r, b, l, b), stroke(l, b, l, t)};
}

std::vector<Shape> speakerBody() {
  return {box(0.12, 0.38, 0.3, 0.62), triangle(0.28, 0.38, 0.5, 0.16, 0.5, 0.84), triangle(0.28, 0.38, 0.5, 0.84, 0.28, 0.62)};
}

std::vector<Shape> join(std::vector<Shape> a, const std::vector<Shape>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Shape> shapesOf(char32_t code) {
  switch (code) {
    case glyph::lock:
      return {box(0.2, 0.46, 0.8, 0.9), arc(0.5, 0.42, 0.2, 0.2, 0, 180), stroke(0.3, 0.42, 0.3, 0.48), stroke(0.7, 0.42, 0.7, 0.48)};
    case glyph::openLock:
      return {box(0.2, 0.46, 0.8, 0.9), arc(0.62, 0.3, 0.18, 0.18, 0, 180), stroke(0.44, 0.3, 0.44, 0.48), stroke(0.8, 0.3, 0.8, 0.36)};
    case glyph::warning:
      return {stroke(0.5, 0.12, 0.1, 0.86), stroke(0.1, 0.86, 0.9, 0.86), stroke(0.9, 0.86, 0.5, 0.12), stroke(0.5, 0.38, 0.5, 0.62),
              disc(0.5, 0.74, 0.055)};
    case glyph::check: return {stroke(0.15, 0.52, 0.4, 0.77), stroke(0.4, 0.77, 0.86, 0.26)};
    case glyph::download:
      return {stroke(0.5, 0.12, 0.5, 0.66), stroke(0.28, 0.44, 0.5, 0.66), stroke(0.72, 0.44, 0.5, 0.66), stroke(0.18, 0.86, 0.82, 0.86)};
    case glyph::upload:
      return {stroke(0.5, 0.2, 0.5, 0.72), stroke(0.28, 0.42, 0.5, 0.2), stroke(0.72, 0.42, 0.5, 0.2), stroke(0.18, 0.86, 0.82, 0.86)};
    case glyph::speaker: return join(speakerBody(), {arc(0.5, 0.5, 0.16, 0.16, -50, 50), arc(0.5, 0.5, 0.32, 0.32, -50, 50)});
    case glyph::muted: return join(speakerBody(), {stroke(0.62, 0.38, 0.86, 0.62), stroke(0.86, 0.38, 0.62, 0.62)});
    case glyph::globe:
      return {ring(0.5, 0.5, 0.38), arc(0.5, 0.5, 0.16, 0.38, 0, 360), stroke(0.12, 0.5, 0.88, 0.5), stroke(0.5, 0.12, 0.5, 0.88)};
    case glyph::info: return {ring(0.5, 0.5, 0.38), disc(0.5, 0.32, 0.055), stroke(0.5, 0.45, 0.5, 0.7)};
    case glyph::cross: return {stroke(0.2, 0.2, 0.8, 0.8), stroke(0.8, 0.2, 0.2, 0.8)};
    case glyph::monitor:
      return join(outline(0.1, 0.18, 0.9, 0.66), {stroke(0.5, 0.66, 0.5, 0.82), stroke(0.3, 0.84, 0.7, 0.84)});
    case glyph::question:
      return {arc(0.5, 0.34, 0.18, 0.18, -60, 180), stroke(0.59, 0.5, 0.5, 0.58), stroke(0.5, 0.58, 0.5, 0.66), disc(0.5, 0.8, 0.055)};
    case glyph::apps:
      return {box(0.14, 0.14, 0.44, 0.44), box(0.56, 0.14, 0.86, 0.44), box(0.14, 0.56, 0.44, 0.86), box(0.56, 0.56, 0.86, 0.86)};
    case glyph::message: return join(outline(0.12, 0.2, 0.88, 0.66), {triangle(0.28, 0.64, 0.46, 0.64, 0.28, 0.86)});
    default: return outline(0.15, 0.15, 0.85, 0.85);
  }
}

}  // namespace

std::vector<std::uint8_t> drawSymbol(char32_t code, int size) {
  constexpr int kSamples = 4;  // per axis, for the anti-aliasing
  size = std::max(size, 0);
  const auto shapes = shapesOf(code);
  std::vector<std::uint8_t> coverage(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double ux = (x + (sx + 0.5) / kSamples) / size, uy = (y + (sy + 0.5) / kSamples) / size;
          hits += std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return covers(s, ux, uy); });
        }
      coverage[std::size_t(y) * size + x] = std::uint8_t(hits * 255 / (kSamples * kSamples));
    }
  return coverage;
}

}  // namespace tavelo::agente::ui
