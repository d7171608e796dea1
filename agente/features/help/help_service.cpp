#include "agente/features/help/help.h"
#include "base/log.h"
#include "proto/help.h"

namespace tavelo::agente::features::help {

namespace {

void serveHelpRequest(Service& service, ipc::Conn& shortcut) {
  const bool delivered = service.sendJSONChecked(proto::toHelpRequestMsg());
  if (delivered) logging::logf("pedido de ajuda enviado ao professor");
  service.toHelper(proto::command(std::string(proto::kHelpPromptCommand)));
  // Tell the shortcut whether the teacher was reached, so it never claims a success it lacks.
  (void)shortcut.write(ipc::Kind::json, proto::encode(proto::toHelpAnswerMsg(delivered)), kHelperWriteLimit);
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  context.commands.onLocalRequest(ipc::Kind::help,
                                  [&service](ipc::Conn& shortcut) { serveHelpRequest(service, shortcut); });
}

}  // namespace tavelo::agente::features::help
