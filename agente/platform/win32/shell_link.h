#pragma once
// Shortcut files through the shell's link object (IShellLinkW saved with IPersistFile).
#include "agente/platform/shell.h"

namespace tavelo::agente::win32 {

// The error text, "" on success. Initialises COM on the calling thread for the call.
std::string saveShellLink(const ShellShortcut& shortcut);

}  // namespace tavelo::agente::win32
