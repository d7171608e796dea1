#include "proto/power.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoPower, EachActionIsItsOwnCommand) {
  expectWireCases<PowerAction>({{PowerAction::logoff, R"({"t":"cmd","c":"logoff"})"},
                                {PowerAction::restart, R"({"t":"cmd","c":"restart"})"},
                                {PowerAction::shutdown, R"({"t":"cmd","c":"shutdown"})"}},
                               toPowerCommand, readPowerCommand);
  expectRefused({R"({"t":"shutdown"})", R"({"t":"cmd","c":"reboot"})"}, readPowerCommand);
}
