#include "agente/features/help/help_button.h"

#include "agente/platform/clock.h"
#include "agente/ui/palette.h"
#include "proto/help.h"

namespace tavelo::agente::features::help {

bool HelpButton::claim() {
  const auto now = helper_.platform().clock.steadyNow().time_since_epoch().count();
  const auto pause = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kHelpPause).count();
  auto last = last_.load();
  do {
    if (last != 0 && now - last < pause) return false;
  } while (!last_.compare_exchange_weak(last, now));  // two presses at once: one wins
  return true;
}

void HelpButton::request() {
  using namespace ui;
  if (!claim()) {
    toasts_.show({glyph::question, colAmber, "Aguarde um instante", "O professor já foi avisado há pouco."});
    return;
  }
  if (!helper_.serviceConnected()) {
    toasts_.show({glyph::warning, colAmber, "Não foi possível avisar o professor",
                  "Sem conexão agora. Levante a mão para chamar o professor."});
    return;
  }
  if (helper_.sendJSON(proto::toHelpRequestMsg())) {
    toasts_.show({glyph::warning, colAmber, "Não foi possível avisar o professor", "Levante a mão para chamar o professor."});
    return;
  }
  toasts_.show({glyph::question, colGreen, "Pedido de ajuda enviado", "O professor foi avisado e já vai ajudar você."});
  helper_.handle(proto::command(std::string(proto::kHelpPromptCommand)));  // the chat window's invitation
}

}  // namespace tavelo::agente::features::help
