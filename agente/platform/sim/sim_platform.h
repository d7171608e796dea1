#pragma once
// The Linux stand-in backend: deterministic, file-backed, observable through its state
// directory (input files re-read on use, side effects appended to journal.jsonl).
#include <filesystem>
#include <memory>

#include "agente/platform/owned_platform.h"

namespace tavelo::agente::sim {

// The state directory of an agent whose data lives in `dataDir`: TAVELO_STANDIN when that
// environment variable is set, otherwise "standin" under `dataDir`.
std::filesystem::path standinDir(const std::filesystem::path& dataDir);

// Creates `stateDir` when missing.
std::unique_ptr<OwnedPlatform> makeSimPlatform(std::filesystem::path stateDir);

}  // namespace tavelo::agente::sim
