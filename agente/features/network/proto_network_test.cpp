#include "proto/network.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoNetwork, NewAddressTravelsInText) {
  expectWireCases<std::string>({{"10.0.0.5:8443", R"({"t":"cmd","c":"setserver","text":"10.0.0.5:8443"})"},
                                {"professor", R"({"t":"cmd","c":"setserver","text":"professor"})"}},
                               toSetServerCommand, readSetServerCommand);
  expectRefused({R"({"t":"setserver","text":"x"})", R"({"t":"cmd","c":"url","text":"x"})"}, readSetServerCommand);
}
