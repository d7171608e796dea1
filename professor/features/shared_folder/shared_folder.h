#pragma once
// The class's shared folder: "pasta compartilhada" on the teacher's desktop, mirrored on every
// notebook. Clearing it empties the console's copy and always reaches every connected notebook,
// whatever the panel selected.
#include "professor/features/feature.h"
#include "professor/features/files/deliveries.h"

namespace tavelo::professor {

class SharedHub;

// Shared files from notebooks arrive as uploads, so the hub takes them from the deliveries.
SharedHub& registerSharedFolder(FeatureContext& context, Deliveries& uploads);

}  // namespace tavelo::professor
