#pragma once
// What the session helper's process gives its capabilities: the helper, its task runner and the
// shared widgets every capability adds to (the toast, the tray icon's menu, the one receiver of
// the console's files).
#include "agente/session/helper.h"
#include "agente/session/incoming_files.h"
#include "agente/session/task_runner.h"
#include "agente/session/toasts.h"
#include "agente/session/tray.h"

namespace tavelo::agente {

struct SessionKernels {
  Helper& helper;
  TaskRunner& tasks;  // the helper's tasks; joined before the helper goes away
  Toasts& toasts;
  Tray& tray;  // the notification-area icon's menu, shown once the helper has started
  IncomingFiles& incomingFiles;  // the console's files, each to the destination its name's prefix names
};

}  // namespace tavelo::agente
