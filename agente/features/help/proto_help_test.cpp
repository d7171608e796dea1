#include "proto/help.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoHelp, RequestIsBareAndTheAnswerCarriesDeliveryInB) {
  EXPECT_EQ(encode(toHelpRequestMsg()), R"({"t":"help"})");
  EXPECT_TRUE(isHelpRequest(*decode(R"({"t":"help"})")));
  EXPECT_FALSE(isHelpRequest(*decode(R"({"t":"cmd","c":"help"})")));

  expectWireCases<bool>({{true, R"({"t":"help","b":true})"}, {false, R"({"t":"help"})"}}, toHelpAnswerMsg,
                        readHelpAnswerMsg);
  expectRefused({R"({"t":"state","b":true})"}, readHelpAnswerMsg);
  EXPECT_EQ(encode(command(std::string(kHelpPromptCommand))), R"({"t":"cmd","c":"duvida"})");
}
