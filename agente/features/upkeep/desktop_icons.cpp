#include "agente/features/upkeep/desktop_icons.h"

#include "agente/features/help/desktop_shortcut.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/shell.h"
#include "base/log.h"

namespace tavelo::agente::features::upkeep {

namespace {

constexpr const char* kExplorerAdvanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

}  // namespace

bool desktopIconsHidden(IRegistry& registry) {
  std::uint32_t hidden = 0;
  return registry.getDword(Hive::currentUser, kExplorerAdvanced, "HideIcons", hidden).ok && hidden == 1;
}

void keepDesktopIcons(Platform& platform) {
  if (desktopIconsHidden(platform.registry) && platform.shell.toggleDesktopIcons())
    logging::logf("icones da area de trabalho estavam escondidos: religados");
  help::ensureDesktopShortcut(platform);
}

}  // namespace tavelo::agente::features::upkeep
