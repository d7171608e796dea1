#pragma once
// Brings the agent's icon out of the notification area's overflow: Windows keeps a key per icon
// under the user's "Control Panel\NotifyIconSettings", written some time after the icon first
// shows; the agent's key is marked promoted so the icon stays in view.
#include <stop_token>
#include <string_view>

#include "agente/platform/clock.h"
#include "agente/platform/registry.h"

namespace tavelo::agente {

inline constexpr const char* kNotifyIconSettingsKey = "Control Panel\\NotifyIconSettings";

// Whether a key's executable path is the agent's (any letter case).
bool isAgentExecutable(std::string_view executablePath);
// Up to 20 looks, 2 s apart, until the agent's key is found (and marked) or the key is missing.
void promoteTrayIcon(IRegistry& registry, IClock& clock, std::stop_token stop);

}  // namespace tavelo::agente
