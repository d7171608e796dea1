#pragma once
// Protections: the teacher's locks on this notebook, their releases and the release by password.
#include "agente/features/feature.h"

namespace tavelo::agente::features::protections {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::protections
