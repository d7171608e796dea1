#pragma once
// Inventory: each notebook's hardware and software, collected on the teacher's request.
#include "professor/features/activities/activities.h"
#include "professor/features/feature.h"

namespace tavelo::professor {

void registerInventory(FeatureContext& context, const ClassActivities& activities);

}  // namespace tavelo::professor
