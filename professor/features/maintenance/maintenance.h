#pragma once
// Software installation and maintenance clean-ups. They are panel tools built on the console's
// file sending and remote commands: the console contributes their page scripts and nothing else,
// so registering them only places those scripts (see sources.cmake).
#include "professor/features/feature.h"

namespace tavelo::professor {

inline void registerMaintenance(FeatureContext&) {}

}  // namespace tavelo::professor
