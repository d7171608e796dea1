#pragma once
// The user of the active console session as the service knows it from the session's token, never
// from what the session helper says. The account's name and rights are looked up once per session
// and user (a name may take a domain query); each hello costs only the token's SID. The service's
// once-a-minute re-check is the only other lookup, and later hellos see what it found.
#include <cstdint>
#include <mutex>
#include <optional>

#include "agente/platform/sessions.h"

namespace tavelo::agente {

class SessionUserCache {
 public:
  explicit SessionUserCache(ISessions& sessions) : sessions_(sessions) {}

  // The active session's user; nothing when its token cannot be read (nobody logged on, or a
  // test-mode agent without the service's privileges).
  std::optional<SessionUser> current() { return find(false); }
  // The active session's user looked up afresh, kept for the hellos after it.
  std::optional<SessionUser> recheck() { return find(true); }

 private:
  std::optional<SessionUser> find(bool fresh);

  ISessions& sessions_;
  std::mutex mu_;  // a leaf, never held through a lookup
  std::uint32_t session_ = ISessions::kNoSession;
  SessionUser cached_;
};

}  // namespace tavelo::agente
