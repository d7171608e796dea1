#pragma once
// The network the notebooks are on: the school's region (time zone, time servers, language in
// their configuration) and whether each notebook is on wireless.
#include "professor/features/feature.h"

namespace tavelo::professor {

inline constexpr int kCardRankNetwork = 1100;

void registerNetwork(FeatureContext& context);

}  // namespace tavelo::professor
