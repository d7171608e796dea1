#pragma once
// What keeps a classroom notebook usable through the lesson: always on (screen, standby,
// hibernation and disk never time out, the lid does nothing), the right time, and the precision
// touchpad enabled for every loaded profile.
#include "agente/platform/processes.h"
#include "agente/platform/registry.h"

namespace tavelo::agente::features::upkeep {

inline constexpr int kPowerCommands = 12;

// Runs the power commands in order, each waited for; answers how many failed (and logs it).
int applyPower(IProcesses& processes);
// Sets the time service to start by itself, points it at public time servers and forces a
// synchronisation; every outcome is ignored.
void applyTime(IProcesses& processes);
// Sets "Enabled" and "LeaveOnWithMouse" to 1 where they are not; failures are skipped.
void applyTouchpad(IRegistry& registry);

}  // namespace tavelo::agente::features::upkeep
