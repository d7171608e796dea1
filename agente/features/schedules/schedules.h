#pragma once
// The teacher's routines, run by the notebook from its own clock (also with the console closed):
// the service keeps the list and carries out each due step as if the console had sent it; the
// session helper runs the end-of-lesson countdown before closing the windows.
#include <memory>

#include "agente/features/feature.h"
#include "agente/features/notices/notice.h"

namespace tavelo::agente::features::schedules {

void registerService(ServiceContext& context);
// `notices`: the session's one notice window, which the countdown replaces.
void registerSession(SessionContext& context, std::shared_ptr<notices::Notices> notices);

}  // namespace tavelo::agente::features::schedules
