#include "agente/service/session_user.h"
#include "agente/platform/sessions.h"

namespace tavelo::agente {

std::optional<SessionUser> SessionUserCache::find(bool fresh) {
  const std::uint32_t session = sessions_.activeConsoleSession();
  if (session == ISessions::kNoSession) return std::nullopt;
  const std::string sid = sessions_.sessionUserSid(session);
  if (sid.empty()) return std::nullopt;
  if (!fresh) {
    std::lock_guard lock(mu_);
    if (session == session_ && sid == cached_.sid) return cached_;
  }
  SessionUser user = sessions_.sessionUser(session);  // outside the lock: it may ask a domain
  if (user.sid != sid) return std::nullopt;            // the user changed meanwhile: the next hello sees who
  std::lock_guard lock(mu_);
  session_ = session;
  cached_ = user;
  return user;
}

}  // namespace tavelo::agente
