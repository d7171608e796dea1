#pragma once
// Desktop icons a student hid (the desktop's own switch) come back, and the help shortcut is put
// back on the desktop when it went missing.
#include <chrono>

#include "agente/platform/platform.h"
#include "agente/platform/registry.h"

namespace tavelo::agente::features::upkeep {

inline constexpr std::chrono::seconds kDesktopIconsDelay{15};
inline constexpr std::chrono::seconds kDesktopIconsPeriod{60};

// The user's "HideIcons" setting reads 1.
bool desktopIconsHidden(IRegistry& registry);
// One round: hidden icons shown again, then the help shortcut checked.
void keepDesktopIcons(Platform& platform);

}  // namespace tavelo::agente::features::upkeep
