#pragma once
// What a window looks like, as data: the draw operations a layout produced, in painting order.
// Backends replay it (GDI on Windows, the stand-in's rasteriser here); tests read it.
#include <memory>
#include <string>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/palette.h"

namespace tavelo::agente::ui {

inline constexpr const char* kTextFace = "Segoe UI";
inline constexpr const char* kSymbolFace = "Segoe MDL2 Assets";

// A font by its final pixel height (already scaled), weight and face.
struct Font {
  int h = 0;
  int weight = 400;
  std::string face = kTextFace;
  friend bool operator==(const Font&, const Font&) = default;
  friend auto operator<=>(const Font&, const Font&) = default;
};

// Text layout flags; the values are the system's text-drawing flags, so GDI takes them as they are.
enum TextFlag : unsigned {
  kCenter = 0x1,
  kVCenter = 0x4,
  kWordBreak = 0x10,
  kSingleLine = 0x20,
  kEndEllipsis = 0x8000,
};

struct DrawOp {
  enum class Kind { rect, roundRect, circle, text, image };
  Kind kind = Kind::rect;
  Rect box;          // rect: right/bottom excluded; roundRect and circle: right/bottom included
  int radius = 0;    // roundRect corner radius
  Color color;
  std::string text;  // UTF-8, drawn literally (no mnemonic prefixes)
  Font font;
  unsigned flags = 0;
  // image: the picture stretched over `box` (right/bottom excluded); shared, never copied per paint
  std::shared_ptr<const Image> image;
};

using DisplayList = std::vector<DrawOp>;

// The texts of a list in painting order, for journals and tests.
std::vector<std::string> textsOf(const DisplayList& list);

}  // namespace tavelo::agente::ui
