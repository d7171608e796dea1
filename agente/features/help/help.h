#pragma once
// The student's help request: the desktop shortcut asks the service, which tells the console.
#include "agente/features/feature.h"

namespace tavelo::agente::features::help {

void registerService(ServiceContext& context);

}  // namespace tavelo::agente::features::help
