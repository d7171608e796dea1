#pragma once
// Opening a site or a program on the student's desktop.
#include "agente/features/feature.h"

namespace tavelo::agente::features::open {

void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::open
