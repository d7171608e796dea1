#pragma once
// The notebook's inventory, collected by the service on the teacher's request.
#include "agente/features/feature.h"

namespace tavelo::agente::features::inventory {

void registerService(ServiceContext& context);

}  // namespace tavelo::agente::features::inventory
