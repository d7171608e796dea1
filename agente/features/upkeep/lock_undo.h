#pragma once
// The uninstaller's lock undo: every lock of the protections and of the site blocking comes
// off, for the machine and every loaded user profile, except the USB storage lock.
#include <filesystem>
#include <string>
#include <vector>

#include "agente/platform/platform.h"

namespace tavelo::agente::features::upkeep {

// Runs every step whatever fails; answers the failures as "label: error", in order.
std::vector<std::string> undoLocks(Platform& p, const std::filesystem::path& dataDir);
// The role: undoes, logs "limpar travas: concluido" or the failures, and answers the exit code.
int runLockUndo(Platform& p, const std::filesystem::path& dataDir);

}  // namespace tavelo::agente::features::upkeep
