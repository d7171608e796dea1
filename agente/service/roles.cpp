#include "agente/service/roles.h"

#include "agente/service/identity.h"
#include "base/log.h"
#include "base/one_owner.h"

namespace tavelo::agente {

namespace {

constexpr std::uintmax_t kLogCutAbove = 1048576;

bool isChosen(const Role& role, Platform& platform, const AgentOptions& options) {
  if (!role.help.empty()) return options.switches.contains(role.name);
  return !role.chosen || role.chosen(platform);
}

}  // namespace

void RoleTable::add(Role role) {
  addOwned(names_, role.name, roles_.size(), "papel " + role.name);
  roles_.push_back(std::move(role));
}

std::vector<RoleSwitch> RoleTable::switches() const {
  std::vector<RoleSwitch> out;
  for (const Role& role : roles_)
    if (!role.help.empty()) out.push_back({role.name, role.help});
  return out;
}

int RoleTable::runChosen(Platform& platform, const AgentOptions& options) const {
  for (const Role& role : roles_)
    if (isChosen(role, platform, options)) return role.run(platform, options);
  return 2;
}

void openAgentLog(IHost& host) { logging::open(dataDir(host) / "agente.log", kLogCutAbove); }

void openUserLog(IHost& host, const char* name) {
  std::error_code ignored;
  const auto logs = logsDir(host);
  std::filesystem::create_directories(logs, ignored);
  if (logging::open(logs / name, kLogCutAbove)) return;
  if (auto temp = host.knownFolder(KnownFolder::temp)) logging::open(*temp / name, kLogCutAbove);
}

}  // namespace tavelo::agente
