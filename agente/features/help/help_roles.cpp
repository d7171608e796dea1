#include "agente/features/help/help.h"
#include "agente/features/help/help_request.h"

namespace tavelo::agente::features::help {

void registerRoles(RoleTable& roles) {
  roles.add({.name = "ajuda",
             .help = "envia um pedido de ajuda ao professor",
             .run = [](Platform& p, const AgentOptions&) { return runHelpRequest(p); }});
}

}  // namespace tavelo::agente::features::help
