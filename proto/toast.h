#pragma once
// The session's toast on the wire: "toast", the predefined warnings the agent service asks its
// session helper for; each capability gives its own keys their text.
#include <optional>
#include <string>

#include "proto/msg.h"

namespace tavelo::proto {

// "toast": `k` names a predefined warning ("logoff", "pol_released", ...), `text` its parameter.
struct Toast {
  std::string key;
  std::string parameter;

  bool operator==(const Toast&) const = default;
};

Msg toToastCommand(const Toast& toast);
std::optional<Toast> readToastCommand(const Msg& msg);

}  // namespace tavelo::proto
