#include "agente/features/power/power.h"

namespace tavelo::agente::features::power {

namespace {

constexpr const char* kSaveNow = "O professor enviou o comando. Salve seu trabalho agora.";

}  // namespace

void registerSession(SessionContext& context) {
  using namespace ui;
  const std::pair<const char*, const char*> titles[] = {{"logoff", "Encerrando a sessão"},
                                                        {"restart", "Reiniciando o computador"},
                                                        {"shutdown", "Desligando o computador"}};
  for (const auto& [key, title] : titles)
    context.toasts.onWarning(key, [title](const std::string&) {
      return ToastText{glyph::warning, colAmber, title, kSaveNow};
    });
}

}  // namespace tavelo::agente::features::power
