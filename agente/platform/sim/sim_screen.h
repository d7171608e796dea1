#pragma once
// The stand-in's screen picture: a desktop of its own per computer name, with the agent's open
// windows painted over it by whoever runs them.
#include <functional>
#include <string_view>

#include "agente/platform/platform.h"

namespace tavelo::agente::sim {

// Paints onto a captured picture of `area` (screen point x, y is pixel x - area.left,
// y - area.top). Called on the capturing thread, once per capture, without any stand-in lock held.
using ScreenOverlay = std::function<void(Image& image, const Rect& area)>;

// Installs the painter of the agent's own windows (an empty function removes it). Process-wide:
// the helper has one screen.
void setScreenOverlay(ScreenOverlay overlay);

// The stand-in desktop of computer `name` as seen through `area`: a gradient and a few window
// shapes whose colours and places follow from the name, so notebooks look different.
Image standinDesktop(std::string_view name, const Rect& area);

}  // namespace tavelo::agente::sim
