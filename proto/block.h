#pragma once
// Screen blocking on the wire: the "block"/"unblock" commands and the "state" report a notebook
// sends when its block state or its user changes.
#include <optional>
#include <string>

#include "proto/msg.h"

namespace tavelo::proto {

// "state": `b` blocked, `user` the logged-on user; the service adds `adm` and `ed`.
struct BlockState {
  bool blocked = false;
  std::string user;
  bool userIsAdmin = false;
  std::string windowsEdition;

  bool operator==(const BlockState&) const = default;
};

Msg toStateMsg(const BlockState& state);
std::optional<BlockState> readStateMsg(const Msg& msg);

// "block" (true) or "unblock" (false).
Msg toBlockCommand(bool block);
std::optional<bool> readBlockCommand(const Msg& msg);

}  // namespace tavelo::proto
