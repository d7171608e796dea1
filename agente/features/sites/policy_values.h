#pragma once
// Browser policy values the agent owns: in a Chromium key the string values numbered 1000 and
// up; in a Firefox key those numbered 1000 and up plus the ones its state file lists.
#include <filesystem>
#include <string>
#include <vector>

#include "agente/platform/registry.h"

namespace tavelo::agente::features::sites {

inline constexpr int kFirstOwnedNumber = 1000;

// Deletes the owned values, and the key once no value is left in it; errors are ignored.
void clearOwnedValues(IRegistry& registry, const char* key);
// Writes `values` as values 1000, 1001, ...; the first failure stops and is returned.
std::string writeOwnedValues(IRegistry& registry, const char* key, const std::vector<std::string>& values);
// Replaces what the agent wrote under a Firefox key with `entries`, numbered after the highest
// numbered value there. The state file lists the names before and after they are written, so a
// failure half-way never leaves values nobody removes later.
std::string applyFirefoxList(IRegistry& registry, const char* key, const std::filesystem::path& stateFile,
                             const std::vector<std::string>& entries);

}  // namespace tavelo::agente::features::sites
