#pragma once
// The block: the service keeps whether the console blocked this notebook (and lifts a block the
// console left behind), the session helper shows the block screen.
#include "agente/features/feature.h"

namespace tavelo::agente::features::block {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::block
