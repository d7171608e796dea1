#pragma once
// "Relatar problema": the teacher's message to support, with an optional technical report that
// carries no secret and nothing about the students.
#include "professor/features/feature.h"
#include "professor/features/network/region.h"

namespace tavelo::professor {

void registerSupport(FeatureContext& context, const RegionStore& region);

}  // namespace tavelo::professor
