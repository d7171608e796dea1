#include "agente/features/wallpaper/wallpaper.h"
#include "agente/platform/shell.h"
#include "base/log.h"
#include "base/utf8.h"
#include "proto/wallpaper.h"

namespace tavelo::agente::features::wallpaper {

void registerSession(SessionContext& context) {
  context.helper.onCommand(std::string(proto::kApplyWallpaperCommand), [context](const proto::Msg& m) {
    context.tasks.start([&helper = context.helper, path = m.Text](std::stop_token) {
      if (path.empty()) return;
      if (std::string error = helper.platform().shell.setWallpaper(path); !error.empty())
        logging::logf("papel de parede: %s", error.c_str());
      else
        logging::logf("papel de parede aplicado: %s", escapeForLog(path, 260).c_str());
    });
  });
}

}  // namespace tavelo::agente::features::wallpaper
