#pragma once
// Audio: the teacher's mute, unmute and volume in the session, the volume limit on the service, and
// the periodic audio report.
#include "agente/features/feature.h"

namespace tavelo::agente::features::audio {

void registerService(ServiceContext& context);
void registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::audio
