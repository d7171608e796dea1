#pragma once
// Schedules: the routine list the panel edits, stored as sent and pushed to every notebook, which
// runs the routines by its own clock.
#include "professor/features/feature.h"

namespace tavelo::professor {

void registerSchedules(FeatureContext& context);

}  // namespace tavelo::professor
