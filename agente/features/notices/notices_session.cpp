#include <memory>

#include "agente/features/notices/notice.h"
#include "agente/features/notices/notices.h"

namespace tavelo::agente::features::notices {

namespace {

// "msg" carries the notice's text; "closewin" names how windows close, and its routine form
// leaves everything open.
std::string noticeText(const proto::Msg& msg) { return msg.Text; }
bool closesWindows(const proto::Msg& closewin) { return closewin.Text != "routine"; }

}  // namespace

void registerSession(SessionContext& context) {
  Helper& helper = context.helper;
  auto notices = std::make_shared<Notices>(helper.platform().ui);
  helper.onCommand("msg", [notices](const proto::Msg& m) { notices->show(noticeText(m)); });
  helper.onCommand("msgclear", [notices](const proto::Msg&) { notices->closeCurrent(); });
  // Closing the student's windows takes the teacher's notice with them.
  helper.onCommand("closewin", [notices](const proto::Msg& m) {
    if (closesWindows(m)) notices->closeCurrent();
  });
}

}  // namespace tavelo::agente::features::notices
