#pragma once
// The help request sent from the desktop shortcut: one frame to the running service.
#include "agente/platform/platform.h"

namespace tavelo::agente::features::help {

enum class HelpOutcome {
  delivered,           // the service passed it to the console
  consoleUnreachable,  // the service runs but had no console connection
  serviceUnreachable,  // no service to ask
};

HelpOutcome sendHelpRequest(Platform& platform);
// The shortcut's whole run: asks, tells the student the outcome, returns the exit status.
int runHelpRequest(Platform& platform);

}  // namespace tavelo::agente::features::help
