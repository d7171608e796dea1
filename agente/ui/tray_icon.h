#pragma once
// The notification-area icon's picture: a blue disc with a question mark, 32 × 32, never scaled
// (the system shrinks it to its own icon size). Outside the disc is transparent.
#include "agente/ui/canvas.h"

namespace tavelo::agente::ui {

inline constexpr int kTrayIconSize = 32;

// Draws the icon on a canvas of scale 1, origin at the icon's top-left corner.
void drawTrayIcon(Canvas& canvas);

}  // namespace tavelo::agente::ui
