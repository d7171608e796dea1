#pragma once
// The student's help request: the desktop shortcut asks the service, which tells the console;
// the tray's menu and Ctrl+Alt+H ask through the session helper.
#include "agente/features/feature.h"

namespace tavelo::agente::features::help {

inline constexpr int kHelpMenuId = 1;

// "-ajuda": the desktop shortcut's help request.
void registerRoles(RoleTable& roles);
void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::help
