#pragma once
// The console's own address announcements (setserver), remembered for the next start.
#include "agente/features/feature.h"

namespace tavelo::agente::features::network {

void registerService(ServiceContext& context);

}  // namespace tavelo::agente::features::network
