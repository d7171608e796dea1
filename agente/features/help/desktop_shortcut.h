#pragma once
// The desktop shortcut "Pedir ajuda ao professor", which asks for help through the agent's
// "-ajuda" command line: made on the student's desktop when missing, and not when the public
// desktop already has one (the installer may have put it there for everyone).
#include "agente/platform/platform.h"

namespace tavelo::agente::features::help {

inline constexpr const char* kShortcutFile = "Pedir ajuda ao professor.lnk";

void ensureDesktopShortcut(Platform& platform);

}  // namespace tavelo::agente::features::help
