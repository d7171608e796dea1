#pragma once
// How much room a text takes. GDI answers on Windows; the stand-in and the tests use a fixed
// advance per character so layouts are deterministic.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "agente/ui/display_list.h"

namespace tavelo::agente::ui {

class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // The height the text needs at `width` with `flags`; 0 for an empty text.
  virtual int height(std::string_view text, int width, const Font& font, unsigned flags) = 0;
  // Where each code point of a one-line text ends: entry i is the width of the first i + 1
  // code points (what a caret or a line break needs); empty for an empty text.
  virtual std::vector<int> extents(std::string_view text, const Font& font) = 0;
};

// How wide a line of text is, in pixels, for one way of drawing text.
using WidthOf = std::function<int(std::string_view)>;

// The lines a text is laid out in: one line with kSingleLine, otherwise broken at newlines and,
// with kWordBreak, between words where a line would pass `width` (a word wider than the line
// gets a line of its own).
std::vector<std::string> breakLines(std::string_view text, int width, unsigned flags, const WidthOf& widthOf);

// Every character advances half the font height; a line is 5/4 of the height tall.
class FixedMeasurer final : public ITextMeasurer {
 public:
  static int advance(const Font& font);
  static int lineHeight(const Font& font);
  // breakLines at this measurer's advance.
  static std::vector<std::string> lines(std::string_view text, int width, const Font& font, unsigned flags);

  int height(std::string_view text, int width, const Font& font, unsigned flags) override;
  std::vector<int> extents(std::string_view text, const Font& font) override;
};

}  // namespace tavelo::agente::ui
