#pragma once
// The session helper's process: connects to the service, lets the capabilities register, and
// reads the channel until it breaks.
#include <functional>
#include <string>

#include "agente/platform/platform.h"
#include "agente/session/helper.h"
#include "agente/session/task_runner.h"
#include "agente/session/toasts.h"
#include "agente/session/tray.h"

namespace tavelo::agente {

using RegisterSessionFeatures = std::function<void(Helper&, TaskRunner&, Toasts&, Tray&)>;

// Returns the process exit status.
int runHelper(Platform& platform, const std::string& secret, const RegisterSessionFeatures& registerFeatures);

}  // namespace tavelo::agente
