#pragma once
// The logged-on user's administrator status, re-read from the session's token once a minute: the
// console's card shows whether the student can undo the locks. Only a change is reported.
#include "agente/service/service.h"

namespace tavelo::agente::features::upkeep {

inline constexpr std::chrono::seconds kAdminRecheckPeriod{60};

// One re-check: nothing with nobody logged on or a user the helper named (no token to read); on
// a change the new status is kept and the console gets a "state" with it. True when it changed.
bool recheckAdmin(Service& service);

}  // namespace tavelo::agente::features::upkeep
