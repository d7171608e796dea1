#include "agente/features/help/help.h"
#include "agente/features/help/messages.h"
#include "base/log.h"

namespace tavelo::agente::features::help {

namespace {

void serveHelpRequest(Service& service, ipc::Conn& shortcut) {
  const bool delivered = service.sendJSONChecked(helpRequest());
  if (delivered) logging::logf("pedido de ajuda enviado ao professor");
  service.toHelper(proto::command("duvida"));
  // Tell the shortcut whether the teacher was reached, so it never claims a success it lacks.
  (void)shortcut.write(ipc::Kind::json, proto::encode(helpAnswer(delivered)), kHelperWriteLimit);
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  context.commands.onLocalRequest(ipc::Kind::help,
                                  [&service](ipc::Conn& shortcut) { serveHelpRequest(service, shortcut); });
}

}  // namespace tavelo::agente::features::help
