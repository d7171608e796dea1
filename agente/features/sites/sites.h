#pragma once
// Site blocking and the exam: the service turns the console's sites text into browser policies
// and the hosts section, watches an exam (other browsers closed, the exam ended on time) and
// closes browsers on request; the session shows the exam's toast.
#include "agente/features/feature.h"

namespace tavelo::agente::features::sites {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::sites
