#pragma once
// The teacher's notices over the student's screen.
#include <memory>

#include "agente/features/feature.h"
#include "agente/features/notices/notice.h"

namespace tavelo::agente::features::notices {

// Returns the session's one notice window, for the capabilities that show its countdown form.
std::shared_ptr<Notices> registerSession(SessionContext& context);

}  // namespace tavelo::agente::features::notices
