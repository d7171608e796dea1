#pragma once
// The system's open-file dialog, without owner.
#include <filesystem>
#include <optional>

#include "agente/ui/tray_system.h"

namespace tavelo::agente::win32 {

// Blocks for the dialog's life: the chosen file, or nothing when cancelled.
std::optional<std::filesystem::path> pickFileWithDialog(const ui::FilePick& pick);

}  // namespace tavelo::agente::win32
