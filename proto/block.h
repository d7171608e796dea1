#pragma once
// Screen blocking on the wire: the "block"/"unblock" commands, and the block's flag on the
// session report ("state", proto/session_report.h), sent when the block screen comes or goes.
#include <optional>

#include "proto/msg.h"

namespace tavelo::proto {

// `b` on a session report: whether the block screen is up.
void setBlockedFlag(Msg& sessionReport, bool blocked);
// The flag of a session report; nothing for any other message.
std::optional<bool> readBlockedFlag(const Msg& msg);

// "block" (true) or "unblock" (false).
Msg toBlockCommand(bool block);
std::optional<bool> readBlockCommand(const Msg& msg);

}  // namespace tavelo::proto
