#pragma once
// The user profiles whose hives are loaded now: the HKEY_USERS sub-keys that name an ordinary
// user's SID (not the "_Classes" hives, not the system's accounts).
#include <string>
#include <vector>

#include "agente/platform/registry.h"

namespace tavelo::agente::features::upkeep {

std::vector<std::string> loadedUserSids(IRegistry& registry);

}  // namespace tavelo::agente::features::upkeep
