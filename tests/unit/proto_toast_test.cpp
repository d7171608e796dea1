#include "proto/toast.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoToast, ToastKeyAndParameterLandInTheirFields) {
  expectWireCases<Toast>({{{"pol_released", "15"}, R"({"t":"cmd","c":"toast","k":"pol_released","text":"15"})"},
                          {{"logoff", ""}, R"({"t":"cmd","c":"toast","k":"logoff"})"}},
                         toToastCommand, readToastCommand);
  expectRefused({R"({"t":"cmd","c":"msg","k":"logoff"})"}, readToastCommand);
}
