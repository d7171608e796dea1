#include "agente/ui/scroll_text.h"

#include <algorithm>

#include "agente/platform/image.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

namespace {

constexpr int kThumbWidth = 4, kThumbGap = 4;  // design lengths

void wrapParagraph(Canvas& c, const std::u32string& p, int width, const Font& font, std::vector<std::string>& out) {
  std::vector<int> ends = c.extents(encodeUtf8(p), font);
  ends.resize(p.size(), ends.empty() ? 0 : ends.back());
  auto x = [&](std::size_t i) { return i == 0 ? 0 : ends[i - 1]; };
  std::size_t start = 0;
  do {
    std::size_t end = start;
    while (end < p.size() && x(end + 1) - x(start) <= width) ++end;
    if (end < p.size()) {
      const auto space = p.rfind(U' ', end);  // the break goes at the last space that fits
      if (space != std::u32string::npos && space > start) end = space;
      else end = std::max(end, start + 1);  // a word wider than the line is broken inside
    }
    out.push_back(encodeUtf8(std::u32string_view(p).substr(start, end - start)));
    start = end;
    while (start < p.size() && p[start] == U' ') ++start;
  } while (start < p.size());
}

}  // namespace

std::vector<std::string> wrapLines(Canvas& c, const std::string& text, int width, const Font& font) {
  std::vector<std::string> lines;
  for (const auto& paragraph : split(text, '\n')) {
    std::string line = paragraph;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    wrapParagraph(c, decodeUtf8(line), std::max(1, width), font, lines);
  }
  return lines;
}

void ScrollText::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  atEnd_ = true;
}

void ScrollText::scrollLines(int lines) {
  top_ = std::clamp(top_ + lines, 0, maxTop());
  atEnd_ = top_ == maxTop();
}

void ScrollText::scrollPages(int pages) { scrollLines(pages * std::max(1, visible_ - 1)); }

void ScrollText::wrap(Canvas& c, int width, const Font& font) {
  if (text_ == wrappedText_ && width == wrappedWidth_ && font == wrappedFont_) return;
  lines_ = text_.empty() ? std::vector<std::string>{} : wrapLines(c, text_, width, font);
  wrappedText_ = text_;
  wrappedWidth_ = width;
  wrappedFont_ = font;
}

void ScrollText::paint(Canvas& c, const Rect& box, const Font& font, Color ink, Color thumb) {
  const int bar = c.sc(kThumbWidth), textRight = box.right - bar - c.sc(kThumbGap);
  wrap(c, textRight - box.left, font);
  const int lineHeight = std::max(1, c.measureText("Ag", box.width(), font, kSingleLine));
  visible_ = std::max(1, box.height() / lineHeight);
  top_ = atEnd_ ? maxTop() : std::min(top_, maxTop());
  for (int i = 0; i < visible_ && top_ + i < lineCount(); ++i) {
    const int y = box.top + i * lineHeight;
    c.drawText(lines_[top_ + i], Rect{box.left, y, textRight, y + lineHeight}, font, ink, kSingleLine);
  }
  if (lineCount() <= visible_) return;
  const int track = box.height(), length = std::max(c.sc(12), track * visible_ / lineCount());
  const int offset = maxTop() == 0 ? 0 : (track - length) * top_ / maxTop();
  c.fillRR(box.right - bar, box.top + offset, box.right - 1, box.top + offset + length - 1, bar / 2, thumb);
}

}  // namespace tavelo::agente::ui
