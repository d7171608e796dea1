#include "agente/features/network/network.h"
#include "agente/features/network/setserver.h"
#include "proto/network.h"

namespace tavelo::agente::features::network {

void registerService(ServiceContext& context) {
  Service& service = context.service;
  context.commands.onCommand("setserver", [&service](const proto::Msg& m) {
    if (auto address = proto::readSetServerCommand(m)) rememberAnnouncedServer(service.addresses(), *address);
  });
}

}  // namespace tavelo::agente::features::network
