#include <memory>

#include "agente/features/help/help.h"
#include "agente/features/help/desktop_shortcut.h"
#include "agente/features/help/help_button.h"

namespace tavelo::agente::features::help {

void registerSession(SessionContext& context) {
  auto button = std::make_shared<HelpButton>(context.helper, context.toasts);
  auto request = [button](std::stop_token) { button->request(); };
  context.tray.addEntry(TraySection::teacher, kHelpMenuId, "Pedir ajuda ao professor   (Ctrl+Alt+H)", request);
  context.tray.onHotKey(request);
  Helper& helper = context.helper;
  context.helper.onStarted([&tasks = context.tasks, &helper] {
    tasks.start([&helper](std::stop_token) { ensureDesktopShortcut(helper.platform()); });
  });
}

}  // namespace tavelo::agente::features::help
