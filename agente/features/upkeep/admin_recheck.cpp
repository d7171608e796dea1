#include "agente/features/upkeep/admin_recheck.h"

#include "agente/platform/sessions.h"
#include "base/log.h"
#include "base/utf8.h"

namespace tavelo::agente::features::upkeep {

namespace {

struct KnownUser {
  std::string user, sid;
  bool fromToken = false;
};

}  // namespace

bool recheckAdmin(Service& service) {
  const KnownUser known = service.with([](ServiceState& s) { return KnownUser{s.user, s.sid, s.userFromToken}; });
  if (known.user.empty() || !known.fromToken) return false;
  const std::optional<SessionUser> fresh = service.sessionUsers().recheck();
  if (!fresh) return false;
  // Another user since the last hello: that helper's hello reports them.
  const bool changed = service.with([&](ServiceState& s) {
    if (s.sid != fresh->sid || s.adm == fresh->admin) return false;
    s.adm = fresh->admin;
    return true;
  });
  if (!changed) return false;
  logging::logf("usuario %s: administrador agora %s", escapeForLog(known.user, 80).c_str(), fresh->admin ? "sim" : "nao");
  service.sendSessionReport(known.user, fresh->admin);
  return true;
}

}  // namespace tavelo::agente::features::upkeep
