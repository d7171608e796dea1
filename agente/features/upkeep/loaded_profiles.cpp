#include "agente/features/upkeep/loaded_profiles.h"

#include "agente/features/protections/protection_plan.h"
#include "agente/platform/registry.h"

namespace tavelo::agente::features::upkeep {

std::vector<std::string> loadedUserSids(IRegistry& registry) {
  std::vector<std::string> keys, sids;
  registry.subkeys(Hive::users, "", keys);
  for (auto& key : keys)
    if (protections::isUserSid(key)) sids.push_back(std::move(key));
  return sids;
}

}  // namespace tavelo::agente::features::upkeep
