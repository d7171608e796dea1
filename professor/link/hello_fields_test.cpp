#include <gtest/gtest.h>

#include "professor/link/hello_fields.h"

using namespace tavelo;
using namespace tavelo::professor;

namespace {

TEST(AgentId, OnlyThirtyTwoLowerCaseHexDigits) {
  const std::string valid = "0123456789abcdef0123456789abcdef";
  EXPECT_TRUE(isAgentId(valid));
  for (const std::string& bad : {std::string(), std::string("abc12"), valid.substr(1), valid + "0",
                                 std::string("0123456789ABCDEF0123456789abcdef"), std::string("0123456789abcdeg0123456789abcdef"),
                                 std::string("../../../../../../../../maquinas"), valid.substr(0, 31) + '\0'})
    EXPECT_FALSE(isAgentId(bad)) << bad;
}

TEST(HelloFields, EveryKeptFieldIsCutAtACharacterBoundaryAndTheRestIsDropped) {
  proto::Msg hello;
  hello.T = "hello";
  hello.ID = "0123456789abcdef0123456789abcdef";
  hello.Host = "h" + std::string(300, 'x');
  hello.User = std::string(255, 'u') + "\xc3\xa9";  // "é" would end past the cap
  hello.Ed = std::string(256, 'e');
  hello.Via = std::string(100000, 'v');
  hello.Ver = std::string(257, '1');
  hello.Macs.assign(1000, std::string(200, 'm'));
  hello.Text = std::string(60000, 't');
  hello.List.resize(100);
  const proto::Msg kept = boundedHello(hello);
  EXPECT_EQ(kept.Host, "h" + std::string(255, 'x'));
  EXPECT_EQ(kept.User, std::string(255, 'u'));
  EXPECT_EQ(kept.Ed, hello.Ed);
  EXPECT_EQ(kept.Via.size(), kFieldCap);
  EXPECT_EQ(kept.Ver.size(), kFieldCap);
  EXPECT_EQ(kept.Macs, std::vector<std::string>(kMacsMax, std::string(kMacCap, 'm')));
  EXPECT_TRUE(kept.Text.empty());
  EXPECT_TRUE(kept.List.empty());
  EXPECT_EQ(kept.ID, hello.ID);
}

}  // namespace
