#include "agente/service/identity.h"

#include <cstdio>

#include "agente/platform/compat_names.h"
#include "agente/platform/host.h"
#include "agente/platform/net.h"
#include "agente/platform/random.h"
#include "base/files.h"
#include "base/strings.h"
#include "proto/agent_id.h"

namespace fs = std::filesystem;

namespace tavelo::agente {

fs::path dataDirPath(IHost& host) {
  std::string programData = host.env("ProgramData");
  fs::path base = programData.empty() ? host.knownFolder(KnownFolder::roamingAppData).value_or(fs::path("."))
                                      : fs::path(programData);
  return base / compat::kDataFolder;
}

fs::path dataDir(IHost& host) {
  fs::path dir = dataDirPath(host);
  (void)ensureDir(dir);
  return dir;
}

fs::path logsDir(IHost& host) { return dataDir(host) / "logs"; }

std::string agentID(const fs::path& dir, IRandom& random) {
  const fs::path file = dir / "agent-id.txt";
  if (auto text = readFile(file, 4096)) {
    std::string_view id = trim(*text);
    if (proto::isAgentId(id)) return std::string(id);  // any other text would be refused by the console
  }
  std::string id = hexEncode(random.bytes(16));
  (void)writeFileAtomic(file, id, kModePublic);  // on failure the notebook is new on every start
  return id;
}

std::vector<std::string> macs(const std::vector<Adapter>& adapters) {
  static const char* const skipped[] = {"virtual", "vmware", "vethernet", "bluetooth",
                                        "local area connection*", "conex\xC3\xA3o local*"};
  std::vector<std::string> out;
  for (const Adapter& a : adapters) {
    if (a.loopback || a.mac.size() != 6) continue;
    const std::string lower = toLower(a.name);
    bool skip = false;
    for (const char* word : skipped) skip = skip || lower.find(word) != std::string::npos;
    // "ã" has no ASCII lower case; match its upper-case spelling too.
    skip = skip || lower.find("conex\xC3\x83o local*") != std::string::npos;
    if (skip) continue;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02x:%02x:%02x:%02x:%02x:%02x", a.mac[0], a.mac[1], a.mac[2], a.mac[3], a.mac[4], a.mac[5]);
    out.push_back(a.name + "=" + buf);
  }
  return out;
}

}  // namespace tavelo::agente
