#pragma once
// A read-only box of text that wraps at its width and scrolls by lines (the mouse wheel, the
// arrow and page keys) instead of losing what does not fit. New text scrolls it to its end.
#include <algorithm>
#include <string>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/canvas.h"

namespace tavelo::agente::ui {

class ScrollText {
 public:
  // Replaces the text and scrolls to its end; the same text again changes nothing.
  void setText(std::string text);
  // Moves the view by whole lines (negative: towards the start) or by pages of the box.
  void scrollLines(int lines);
  void scrollPages(int pages);

  int topLine() const { return top_; }
  int lineCount() const { return static_cast<int>(lines_.size()); }
  int visibleLines() const { return visible_; }

  // Draws the lines that fit `box`, and a thumb on its right while not everything fits.
  void paint(Canvas& canvas, const Rect& box, const Font& font, Color ink, Color thumb);

 private:
  void wrap(Canvas& canvas, int width, const Font& font);
  int maxTop() const { return std::max(0, lineCount() - visible_); }

  std::string text_;
  bool atEnd_ = true;
  int top_ = 0, visible_ = 1;
  // The wrapped lines, and the text, width and font they were made for.
  std::vector<std::string> lines_;
  std::string wrappedText_;
  int wrappedWidth_ = -1;
  Font wrappedFont_;
};

// The lines `text` takes at `width`: broken at line feeds, then between words, and inside a word
// only when the word alone is wider than the line.
std::vector<std::string> wrapLines(Canvas& canvas, const std::string& text, int width, const Font& font);

}  // namespace tavelo::agente::ui
