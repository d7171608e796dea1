#pragma once
// Protections: the teacher's locks on this notebook, their releases and the release by password.
#include <functional>
#include <string>

#include "agente/features/feature.h"

namespace tavelo::agente::features::protections {

// Puts the wallpaper lock's picture in force again for the logged-on user, locked or not as the
// lock is now (after the teacher's picture changed); the failures as "item: error", "" for none.
using WallpaperPolicy = std::function<std::string()>;

WallpaperPolicy registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::protections
