#include "agente/features/schedules/routine_close.h"
#include "agente/features/schedules/schedules.h"
#include "agente/features/windows/window_list.h"
#include "proto/windows.h"

namespace tavelo::agente::features::schedules {

void registerSession(SessionContext& context, std::shared_ptr<notices::Notices> notices) {
  Helper& helper = context.helper;
  RoutineCloseParts parts{
      .countdownCancel = [notices](const char* text, int seconds) { return notices->countdownCancel(text, seconds); },
      .closeAllForced = [&helper, tasks = &context.tasks] { return windows::closeAllWindows(helper.platform(), *tasks, true); },
      .toasts = context.toasts,
  };
  // The countdown waits for the student: on a task, so the helper keeps reading meanwhile.
  helper.onCommand("closewin", [tasks = &context.tasks, parts](const proto::Msg& m) {
    if (proto::readCloseWindowsCommand(m) == proto::CloseWindows::routine)
      tasks->start([parts](std::stop_token) { routineClose(parts); });
  });
}

}  // namespace tavelo::agente::features::schedules
