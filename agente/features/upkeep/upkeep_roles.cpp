#include "agente/features/upkeep/lock_undo.h"
#include "agente/features/upkeep/upkeep.h"
#include "agente/service/identity.h"

namespace tavelo::agente::features::upkeep {

void registerRoles(RoleTable& roles) {
  roles.add({.name = "limpar-travas",
             .help = "remove todas as travas aplicadas pelo agente e sai (desinstalador)",
             .run = [](Platform& p, const AgentOptions&) {
               openAgentLog(p.host);
               return runLockUndo(p, dataDir(p.host));
             }});
}

}  // namespace tavelo::agente::features::upkeep
