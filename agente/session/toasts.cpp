#include "agente/session/toasts.h"

#include "base/one_owner.h"

namespace tavelo::agente {

void Toasts::onWarning(const std::string& key, Warning warning) {
  addOwned(warnings_, key, std::move(warning), "aviso " + key);
}

std::optional<ToastText> Toasts::warningFor(const proto::Toast& request) const {
  auto it = warnings_.find(request.key);
  if (it == warnings_.end()) return std::nullopt;
  return it->second(request.parameter);
}

void Toasts::showWarning(const proto::Toast& request) {
  if (auto text = warningFor(request)) show(*text);
}

}  // namespace tavelo::agente
