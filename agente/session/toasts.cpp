#include "agente/session/toasts.h"

namespace tavelo::agente {

proto::Msg warningCommand(const WarningRequest& request) {
  proto::Msg toast = proto::command("toast");
  toast.Key = request.key;
  toast.Text = request.text;
  return toast;
}

WarningRequest readWarning(const proto::Msg& msg) { return {msg.Key, msg.Text}; }

void Toasts::showWarning(const WarningRequest& request) {
  auto it = warnings_.find(request.key);
  if (it != warnings_.end()) show(it->second(request.text));
}

}  // namespace tavelo::agente
