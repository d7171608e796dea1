#pragma once
// The stand-in's screen picture: a desktop of its own per computer name with the student's windows
// (windows.json) and the taskbar, the agent's open windows painted over it by whoever runs them.
#include <functional>
#include <string_view>

#include "agente/platform/image.h"
#include "agente/platform/sim/desktop_scene.h"
#include "agente/ui/rasterise.h"

namespace tavelo::agente::sim {

// Paints onto a captured picture of `area` (screen point x, y is pixel x - area.left,
// y - area.top). Called on the capturing thread, once per capture, without any stand-in lock held.
using ScreenOverlay = std::function<void(Image& image, const Rect& area)>;

// Installs the painter of the agent's own windows (an empty function removes it). Process-wide:
// the helper has one screen.
void setScreenOverlay(ScreenOverlay overlay);

// The stand-in desktop as seen through `area`: a background whose colours follow from the
// computer's name, so notebooks look different, the scene's windows and the taskbar.
Image standinDesktop(const DesktopScene& scene, const Rect& area, ui::TextInk ink = ui::TextInk::font);

}  // namespace tavelo::agente::sim
