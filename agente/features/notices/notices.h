#pragma once
// The teacher's notices over the student's screen.
#include "agente/features/feature.h"

namespace tavelo::agente::features::notices {

void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::notices
