#include "proto/block.h"

#include "proto/session_report.h"
#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

namespace {

// The block's flag rides on the session report.
struct BlockedReport {
  bool blocked = false;
  SessionReport session;
  bool operator==(const BlockedReport&) const = default;
};

Msg toBlockedReport(const BlockedReport& r) {
  Msg m = toSessionReport(r.session);
  setBlockedFlag(m, r.blocked);
  return m;
}

std::optional<BlockedReport> readBlockedReport(const Msg& m) {
  auto blocked = readBlockedFlag(m);
  auto session = readSessionReport(m);
  if (!blocked || !session) return std::nullopt;
  return BlockedReport{*blocked, *session};
}

}  // namespace

TEST(ProtoBlock, StateAndCommandsLandInTheirFields) {
  expectWireCases<BlockedReport>(
      {{{true, {"ana", false, ""}}, R"({"t":"state","user":"ana","b":true})"},
       {{false, {"", false, ""}}, R"({"t":"state"})"},
       {{true, {"rui", true, "Education"}}, R"({"t":"state","user":"rui","adm":true,"ed":"Education","b":true})"}},
      toBlockedReport, readBlockedReport);
  expectRefused({R"({"t":"audio","b":true})"}, readBlockedFlag);

  expectWireCases<bool>({{true, R"({"t":"cmd","c":"block"})"}, {false, R"({"t":"cmd","c":"unblock"})"}},
                        toBlockCommand, readBlockCommand);
  expectRefused({R"({"t":"block"})", R"({"t":"cmd","c":"blocked"})", R"({"t":"state","b":true})"},
                readBlockCommand);
}
