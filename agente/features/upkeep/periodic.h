#pragma once
// The upkeep loops run in the agent's one periodic shape: after a first pause (the service
// settles, the session starts), a pass every period until stopped.
#include "agente/session/periodic.h"
