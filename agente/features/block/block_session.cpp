#include <memory>

#include "agente/features/block/block.h"
#include "agente/features/block/block_screen.h"
#include "agente/platform/accounts.h"
#include "proto/block.h"
#include "proto/session_report.h"

namespace tavelo::agente::features::block {

void registerSession(SessionContext& context) {
  Helper& helper = context.helper;
  Toasts& toasts = context.toasts;
  auto screen = std::make_shared<BlockScreen>(helper.platform().ui);
  helper.onCommand("block", [screen](const proto::Msg&) { screen->setBlocked(true); });
  helper.onCommand("unblock", [screen, &toasts](const proto::Msg&) {
    if (!screen->isBlocked()) return;
    screen->setBlocked(false);
    toasts.show({ui::glyph::openLock, ui::colGreen, "Tela liberada", "Você já pode voltar a usar o computador."});
  });
  const std::string user = userWithoutDomain(helper.platform().accounts.currentAccount());
  screen->setObserver([&helper, user](bool blocked) {
    proto::Msg report = proto::toSessionReport({.user = user});
    proto::setBlockedFlag(report, blocked);
    (void)helper.sendJSON(report);
  });
}

}  // namespace tavelo::agente::features::block
