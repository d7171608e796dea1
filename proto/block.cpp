#include "proto/block.h"

namespace tavelo::proto {

namespace {
constexpr std::string_view kStateType = "state";
constexpr std::string_view kBlock = "block";
constexpr std::string_view kUnblock = "unblock";
}  // namespace

Msg toStateMsg(const BlockState& state) {
  Msg m;
  m.T = kStateType;
  m.B = state.blocked;
  m.User = state.user;
  m.Adm = state.userIsAdmin;
  m.Ed = state.windowsEdition;
  return m;
}

std::optional<BlockState> readStateMsg(const Msg& msg) {
  if (msg.T != kStateType) return std::nullopt;
  return BlockState{msg.B, msg.User, msg.Adm, msg.Ed};
}

Msg toBlockCommand(bool block) { return command(std::string(block ? kBlock : kUnblock)); }

std::optional<bool> readBlockCommand(const Msg& msg) {
  if (isCommand(msg, kBlock)) return true;
  if (isCommand(msg, kUnblock)) return false;
  return std::nullopt;
}

}  // namespace tavelo::proto
