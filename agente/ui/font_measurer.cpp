#include "agente/ui/font_measurer.h"

namespace tavelo::agente::ui {

TextMetrics fontMetrics(FontSession& session, const Font& font) {
  if (!session.available()) return fixedMetrics(font);
  return {[&session, font](std::string_view line) { return session.width(line, font); }, session.metrics(font).height()};
}

int FontMeasurer::height(std::string_view text, int width, const Font& font, unsigned flags) {
  FontSession session;
  return textHeight(text, width, flags, fontMetrics(session, font));
}

// The advances summed as FontSession::width sums them, one entry per code point.
std::vector<int> FontMeasurer::extents(std::string_view text, const Font& font) {
  FontSession session;
  if (!session.available()) return FixedMeasurer().extents(text, font);
  std::vector<int> ends;
  int total = 0;
  forEachCodePoint(text, [&](char32_t c) { ends.push_back(total += session.glyph(font, c).advance); });
  return ends;
}

int FontMeasurer::width(std::string_view text, const Font& font) {
  FontSession session;
  return fontMetrics(session, font).width(text);
}

}  // namespace tavelo::agente::ui
