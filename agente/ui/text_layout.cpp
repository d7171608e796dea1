#include "agente/ui/text_layout.h"

#include "agente/platform/image.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// Characters come off the end (and the spaces before the cut) until the line and "…" fit.
std::string withEllipsis(std::string line, int width, const WidthOf& widthOf) {
  while (!line.empty() && widthOf(line + std::string(kEllipsis)) > width) {
    std::size_t cut = line.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    line.resize(cut);
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return line + std::string(kEllipsis);
}

}  // namespace

TextMetrics fixedMetrics(const Font& font) {
  const int advance = FixedMeasurer::advance(font);
  return {[advance](std::string_view line) { return static_cast<int>(countCodePoints(line)) * advance; },
          FixedMeasurer::lineHeight(font)};
}

std::vector<PlacedLine> placeLines(std::string_view text, const Rect& box, unsigned flags, const TextMetrics& m) {
  auto lines = breakLines(text, box.width(), flags, m.width);
  const int lineHeight = std::max(1, m.lineHeight);
  std::size_t shown = 1;
  while (shown < lines.size() && box.top + int(shown + 1) * lineHeight <= box.bottom) ++shown;
  const bool cut = shown < lines.size();
  lines.resize(shown);
  int y = box.top;
  if (flags & kVCenter) y += (box.height() - int(lines.size()) * lineHeight) / 2;
  std::vector<PlacedLine> placed;
  for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
    std::string& line = lines[i];
    const bool last = i + 1 == lines.size();
    if ((flags & kEndEllipsis) && ((last && cut) || m.width(line) > box.width())) line = withEllipsis(line, box.width(), m.width);
    const int x = (flags & kCenter) ? box.left + (box.width() - m.width(line)) / 2 : box.left;
    placed.push_back({std::move(line), x, y});
  }
  return placed;
}

int textHeight(std::string_view text, int width, unsigned flags, const TextMetrics& m) {
  if (text.empty()) return 0;
  return static_cast<int>(breakLines(text, width, flags, m.width).size()) * m.lineHeight;
}

}  // namespace tavelo::agente::ui
