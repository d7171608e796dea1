#pragma once
// The session helper's process: connects to the service, lets the capabilities register, and
// reads the channel until it breaks.
#include <functional>
#include <string>

#include "agente/platform/platform.h"
#include "agente/session/session_kernels.h"

namespace tavelo::agente {

using RegisterSessionFeatures = std::function<void(SessionKernels&)>;

// Returns the process exit status.
int runHelper(Platform& platform, const std::string& secret, const RegisterSessionFeatures& registerFeatures);

}  // namespace tavelo::agente
