#include "agente/features/network/network.h"
#include "agente/features/network/setserver.h"

namespace tavelo::agente::features::network {

namespace {

std::string readAnnouncedServer(const proto::Msg& setserver) { return setserver.Text; }

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  context.commands.onCommand("setserver", [&service](const proto::Msg& m) {
    rememberAnnouncedServer(service.addresses(), readAnnouncedServer(m));
  });
}

}  // namespace tavelo::agente::features::network
