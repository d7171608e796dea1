#pragma once
// The notebook's inventory: hardware, Windows, battery health and installed programs, gathered by
// one PowerShell script through the system's management and registry interfaces, and sent to
// the console as the script's JSON, unchanged.
#include <string>
#include <string_view>

#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "base/result.h"

namespace tavelo::agente::features::inventory {

inline constexpr std::chrono::seconds kCollectLimit{90};

// The script; it prints one compact JSON object (keys fabricante, modelo, serie, processador,
// ramGB, discoGB, livreGB, bateria, windows, ligadoDesde, programas).
std::string_view inventoryScript();
// The form PowerShell's -EncodedCommand takes: the script's UTF-16LE bytes in standard Base64.
std::string encodedCommand(std::string_view script);
// The output from its first "{" on (all of it when there is none), trimmed.
std::string fromFirstBrace(std::string_view output);

// The hidden run of the script: its time limit, its output captured and read as UTF-8.
RunSpec inventoryRun(Platform& p);
// Runs the script hidden with its time limit; the document.
Result<std::string> collectInventory(Platform& p);

}  // namespace tavelo::agente::features::inventory
