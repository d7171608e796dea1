#include <memory>

#include "agente/features/notices/notice.h"
#include "agente/features/notices/notices.h"
#include "proto/notices.h"
#include "proto/windows.h"

namespace tavelo::agente::features::notices {

std::shared_ptr<Notices> registerSession(SessionContext& context) {
  Helper& helper = context.helper;
  auto notices = std::make_shared<Notices>(helper.platform().ui, context.tasks);
  helper.onCommand("msg", [notices](const proto::Msg& m) {
    if (auto text = proto::readNoticeCommand(m)) notices->show(*text);
  });
  helper.onCommand(std::string(proto::kNoticeClearCommand), [notices](const proto::Msg&) { notices->closeCurrent(); });
  // Closing the student's windows takes the teacher's notice with them; the routine form leaves
  // everything open.
  helper.onCommand("closewin", [notices](const proto::Msg& m) {
    auto how = proto::readCloseWindowsCommand(m);
    if (how && *how != proto::CloseWindows::routine) notices->closeCurrent();
  });
  return notices;
}

}  // namespace tavelo::agente::features::notices
