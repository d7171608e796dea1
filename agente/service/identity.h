#pragma once
// Who this notebook is: its data directory, its persistent identifier and its MAC list.
#include <filesystem>
#include <string>
#include <vector>

#include "agente/platform/host.h"
#include "agente/platform/net.h"
#include "agente/platform/random.h"

namespace tavelo::agente {

// %ProgramData%\Orbela (or the roaming application data folder when ProgramData is unset),
// created on every call; dataDirPath only names it (the service creates it with its rules).
std::filesystem::path dataDirPath(IHost& host);
std::filesystem::path dataDir(IHost& host);
std::filesystem::path logsDir(IHost& host);

// The identifier kept in "agent-id.txt", created on first use.
std::string agentID(const std::filesystem::path& dataDir, IRandom& random);

// "name=aa:bb:cc:dd:ee:ff" for every physical adapter.
std::vector<std::string> macs(const std::vector<Adapter>& adapters);

}  // namespace tavelo::agente
