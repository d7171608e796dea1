#pragma once
// The class's shared folder on the notebooks. On the console today: clearing it, which always
// reaches every connected notebook whatever the panel selected.
#include <functional>

#include "professor/features/feature.h"

namespace tavelo::professor {

// `emptyConsoleCopy` runs before "shareclear" goes out (nothing to empty when not set).
void registerSharedFolder(FeatureContext& context, std::function<void()> emptyConsoleCopy = nullptr);

}  // namespace tavelo::professor
