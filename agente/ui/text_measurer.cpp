#include "agente/ui/text_measurer.h"

#include <algorithm>

#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente::ui {

namespace {

// Greedy word wrap of one paragraph; a word wider than the line gets a line of its own.
void wrapParagraph(std::string_view paragraph, int width, const WidthOf& widthOf, std::vector<std::string>& out) {
  std::string line;
  for (const auto& word : split(paragraph, ' ')) {
    if (word.empty()) continue;
    std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && widthOf(candidate) > width) {
      out.push_back(line);
      line = word;
    } else {
      line = std::move(candidate);
    }
  }
  out.push_back(line);
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int width, unsigned flags, const WidthOf& widthOf) {
  if (flags & kSingleLine) return {std::string(text)};
  std::vector<std::string> out;
  for (const auto& paragraph : split(text, '\n')) {
    if (flags & kWordBreak) wrapParagraph(paragraph, width, widthOf, out);
    else out.push_back(paragraph);
  }
  return out;
}

int FixedMeasurer::advance(const Font& font) { return std::max(1, font.h / 2); }
int FixedMeasurer::lineHeight(const Font& font) { return font.h + font.h / 4; }

std::vector<std::string> FixedMeasurer::lines(std::string_view text, int width, const Font& font, unsigned flags) {
  return breakLines(text, width, flags, [&](std::string_view line) {
    return static_cast<int>(countCodePoints(line)) * advance(font);
  });
}

std::vector<int> FixedMeasurer::extents(std::string_view text, const Font& font) {
  std::vector<int> out(countCodePoints(text));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int>(i + 1) * advance(font);
  return out;
}

int FixedMeasurer::height(std::string_view text, int width, const Font& font, unsigned flags) {
  if (text.empty()) return 0;
  return static_cast<int>(lines(text, width, font, flags).size()) * lineHeight(font);
}

}  // namespace tavelo::agente::ui
