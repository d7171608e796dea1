#pragma once
// Wallpaper: the teacher's picture, kept by the service in the data folder and shown on the
// desktop by the session helper; the wallpaper lock (protections) keeps the student from
// changing it.
#include "agente/features/feature.h"
#include "agente/features/protections/protections.h"

namespace tavelo::agente::features::wallpaper {

void registerService(ServiceContext& context, protections::WallpaperPolicy policy);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::wallpaper
