#include "proto/block.h"

#include "proto/session_report.h"

namespace tavelo::proto {

namespace {
constexpr std::string_view kBlock = "block";
constexpr std::string_view kUnblock = "unblock";
}  // namespace

void setBlockedFlag(Msg& sessionReport, bool blocked) { sessionReport.B = blocked; }

std::optional<bool> readBlockedFlag(const Msg& msg) {
  if (!isSessionReport(msg)) return std::nullopt;
  return msg.B;
}

Msg toBlockCommand(bool block) { return command(std::string(block ? kBlock : kUnblock)); }

std::optional<bool> readBlockCommand(const Msg& msg) {
  if (isCommand(msg, kBlock)) return true;
  if (isCommand(msg, kUnblock)) return false;
  return std::nullopt;
}

}  // namespace tavelo::proto
