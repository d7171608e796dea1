#pragma once
// The network the notebooks are on: the school's region (time zone, time servers, language in
// their configuration) and whether each notebook is on wireless.
#include "professor/features/feature.h"
#include "professor/features/network/region.h"

namespace tavelo::professor {

// Returns the school's region, which the support report names.
const RegionStore& registerNetwork(FeatureContext& context);

}  // namespace tavelo::professor
