#include "proto/session_report.h"

namespace tavelo::proto {

Msg toSessionReport(const SessionReport& report) {
  Msg m;
  m.T = kSessionReportType;
  m.User = report.user;
  m.Adm = report.userIsAdmin;
  m.Ed = report.windowsEdition;
  return m;
}

std::optional<SessionReport> readSessionReport(const Msg& msg) {
  if (!isSessionReport(msg)) return std::nullopt;
  return SessionReport{msg.User, msg.Adm, msg.Ed};
}

}  // namespace tavelo::proto
