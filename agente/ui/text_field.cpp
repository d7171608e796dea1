#include "agente/ui/text_field.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "agente/platform/image.h"
#include "agente/ui/window_model.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

namespace {

constexpr char32_t kMaskDot = 0x25CF;

std::size_t unitsOf(char32_t c) { return c >= 0x10000 ? 2 : 1; }

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c <= 0xDFFF); }

}  // namespace

TextField::TextField(std::size_t maxChars, std::size_t maxUnits, bool masked)
    : maxChars_(maxChars), maxUnits_(maxUnits), masked_(masked) {}

std::string TextField::value() const { return encodeUtf8(text_); }

void TextField::clear() {
  text_.clear();
  caret_ = first_ = 0;
}

std::size_t TextField::units() const {
  std::size_t n = 0;
  for (char32_t c : text_) n += unitsOf(c);
  return n;
}

bool TextField::fits(char32_t c) const {
  return (maxChars_ == 0 || text_.size() < maxChars_) && units() + unitsOf(c) <= maxUnits_;
}

bool TextField::type(char32_t c) {
  if (isControl(c) || c > 0x10FFFF || !fits(c)) return false;
  text_.insert(caret_++, 1, c);
  return true;
}

bool TextField::paste(std::string_view utf8) {
  bool changed = false;
  for (char32_t c : decodeUtf8(utf8)) {
    if (c == U'\r' || c == U'\n') break;  // a one-line field takes the first line
    if (c == U'\t') c = U' ';
    if (!isControl(c) && !fits(c)) break;
    changed = type(c) || changed;
  }
  return changed;
}

bool TextField::key(int vk) {
  const std::size_t before = caret_, length = text_.size();
  switch (vk) {
    case kVkLeft: caret_ = caret_ > 0 ? caret_ - 1 : 0; break;
    case kVkRight: caret_ = std::min(caret_ + 1, text_.size()); break;
    case kVkHome: caret_ = 0; break;
    case kVkEnd: caret_ = text_.size(); break;
    case kVkBack:
      if (caret_ > 0) text_.erase(--caret_, 1);
      break;
    case kVkDelete:
      if (caret_ < text_.size()) text_.erase(caret_, 1);
      break;
    default: return false;
  }
  return caret_ != before || text_.size() != length;
}

void TextField::clickAt(int x) {
  auto edge = [&](std::size_t i) { return i == 0 || i > paintedEnds_.size() ? 0 : paintedEnds_[i - 1]; };
  // Left of the box (its padding) counts as its left edge: the caret goes before what is shown.
  const int wanted = std::max(0, x - paintedLeft_) + edge(first_);
  std::size_t best = 0;
  for (std::size_t i = 1; i <= std::min(paintedEnds_.size(), text_.size()); ++i)
    if (std::abs(edge(i) - wanted) < std::abs(edge(best) - wanted)) best = i;
  caret_ = best;
}

void TextField::paint(Canvas& c, const Rect& box, const Font& font, Color ink, bool focused) {
  const std::u32string shown = masked_ ? std::u32string(text_.size(), kMaskDot) : text_;
  std::vector<int>& ends = paintedEnds_;
  ends = c.extents(encodeUtf8(shown), font);
  ends.resize(shown.size(), ends.empty() ? 0 : ends.back());  // a measurer that merged characters
  paintedLeft_ = box.left;
  auto x = [&](std::size_t i) { return i == 0 ? 0 : ends[i - 1]; };  // left edge of code point i
  const int caretWidth = std::max(1, c.sc(1)), room = std::max(0, box.width() - caretWidth);
  // Scrolled just enough for the caret; text freed on the right pulls the start back in.
  first_ = std::min(first_, caret_);
  while (first_ < caret_ && x(caret_) - x(first_) > room) ++first_;
  while (first_ > 0 && x(shown.size()) - x(first_ - 1) <= room) --first_;
  std::size_t last = first_;
  while (last < shown.size() && x(last + 1) - x(first_) <= room) ++last;
  c.drawText(encodeUtf8(shown.substr(first_, last - first_)), box, font, ink, kVCenter | kSingleLine);
  if (!focused) return;
  const int left = box.left + x(caret_) - x(first_), inset = std::max(0, (box.height() - font.h) / 2 - c.sc(1));
  c.fillRect(left, box.top + inset, left + caretWidth, box.bottom - inset, ink);
}

}  // namespace tavelo::agente::ui
