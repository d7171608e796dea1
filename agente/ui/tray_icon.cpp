#include "agente/ui/tray_icon.h"

#include "agente/ui/palette.h"

namespace tavelo::agente::ui {

void drawTrayIcon(Canvas& canvas) {
  constexpr int kCentre = kTrayIconSize / 2, kRadius = 15;
  constexpr double kGlyphHeight = 18;
  canvas.iconBadge(kCentre, kCentre, kRadius, colBlueDark, colText, glyph::question, kGlyphHeight);
}

}  // namespace tavelo::agente::ui
