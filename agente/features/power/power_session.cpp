#include "agente/features/power/power.h"
#include "proto/power.h"

namespace tavelo::agente::features::power {

namespace {

using proto::PowerAction;

constexpr const char* kSaveNow = "O professor enviou o comando. Salve seu trabalho agora.";

}  // namespace

void registerSession(SessionContext& context) {
  using namespace ui;
  const std::pair<PowerAction, const char*> titles[] = {{PowerAction::logoff, "Encerrando a sessão"},
                                                        {PowerAction::restart, "Reiniciando o computador"},
                                                        {PowerAction::shutdown, "Desligando o computador"}};
  for (const auto& [action, title] : titles)
    context.toasts.onWarning(std::string(proto::formatPowerAction(action)), [title](const std::string&) {
      return ToastText{glyph::warning, colAmber, title, kSaveNow};
    });
}

}  // namespace tavelo::agente::features::power
