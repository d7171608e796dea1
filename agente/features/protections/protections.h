#pragma once
// Protections: the teacher's locks on this notebook, their releases and the release by password.
#include <functional>
#include <string>

#include "agente/features/feature.h"
#include "agente/session/texts.h"  // Language

namespace tavelo::agente::features::protections {

// Puts the wallpaper lock's picture in force again for the logged-on user, locked or not as the
// lock is now (after the teacher's picture changed); the failures as "item: error", "" for none.
using WallpaperPolicy = std::function<std::string()>;

// Whether the large-download lock is in force now.
using LargeDownloadSwitch = std::function<bool()>;

struct ServiceParts {
  WallpaperPolicy wallpaper;
  LargeDownloadSwitch largeDownloads;
};

ServiceParts registerService(ServiceContext& context);
void registerSession(SessionContext& context);
// The pen drive's release and its end ("usb_released", "usb_locked"), in the notebook's language.
void registerUsbWarnings(Toasts& toasts, Language language);

}  // namespace tavelo::agente::features::protections
