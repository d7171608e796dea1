#pragma once
// A one-line text field that behaves as the system's edit box: a caret that Left, Right, Home
// and End move, Backspace and Delete on either side of it, paste, and a text wider than the box
// scrolled sideways so the caret stays in sight. A masked field (a password) draws only dots.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/canvas.h"

namespace tavelo::agente::ui {

class TextField {
 public:
  // What the system's edit box gives at most, in UTF-16 units.
  static constexpr std::size_t kMaxUnits = 1023;

  // `maxChars`: code points the field takes, 0 for no limit besides `maxUnits`.
  explicit TextField(std::size_t maxChars = 0, std::size_t maxUnits = kMaxUnits, bool masked = false);

  std::string value() const;  // UTF-8
  std::size_t caret() const { return caret_; }
  std::size_t firstShown() const { return first_; }  // the first code point in the box
  void clear();

  // Each returns whether the field changed or its caret moved.
  bool type(char32_t c);              // a character at the caret; control characters are refused
  bool paste(std::string_view utf8);  // the text's first line at the caret, cut to the limits
  bool key(int vk);                   // Left, Right, Home, End, Backspace, Delete
  // A click at `x` (the window's coordinates) puts the caret at the nearest character edge, as
  // the field was last painted.
  void clickAt(int x);

  // Draws the visible part inside `box`, and the caret when focused.
  void paint(Canvas& canvas, const Rect& box, const Font& font, Color ink, bool focused);

 private:
  std::size_t units() const;
  bool fits(char32_t c) const;

  std::size_t maxChars_, maxUnits_;
  bool masked_;
  std::u32string text_;
  std::size_t caret_ = 0, first_ = 0;
  // The last paint: where each shown character ended and where the box began.
  std::vector<int> paintedEnds_;
  int paintedLeft_ = 0;
};

}  // namespace tavelo::agente::ui
