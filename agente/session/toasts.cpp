#include "agente/session/toasts.h"

namespace tavelo::agente {

void Toasts::showWarning(const proto::Toast& request) {
  auto it = warnings_.find(request.key);
  if (it != warnings_.end()) show(it->second(request.parameter));
}

}  // namespace tavelo::agente
