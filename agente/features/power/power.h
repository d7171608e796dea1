#pragma once
// Logoff, restart and shutdown: the service warns the student, then acts 3.5 s later.
#include "agente/features/feature.h"

namespace tavelo::agente::features::power {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::power
