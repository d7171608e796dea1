#pragma once
// "state": what a notebook reports of its session, when its user changes or a capability's flag
// does: `user` the logged-on user; the service adds `adm` (an administrator) and `ed` (the
// Windows edition). Capabilities add their own flags to the same message (the block its `b`).
#include <optional>
#include <string>
#include <string_view>

#include "proto/msg.h"

namespace tavelo::proto {

inline constexpr std::string_view kSessionReportType = "state";

struct SessionReport {
  std::string user;
  bool userIsAdmin = false;
  std::string windowsEdition;

  bool operator==(const SessionReport&) const = default;
};

Msg toSessionReport(const SessionReport& report);
std::optional<SessionReport> readSessionReport(const Msg& msg);
inline bool isSessionReport(const Msg& msg) { return msg.T == kSessionReportType; }

}  // namespace tavelo::proto
