#include "proto/screens.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoScreens, CaptureModeTravelsInM) {
  expectWireCases<CaptureMode>({{CaptureMode::thumb, R"({"t":"mode","m":"thumb"})"},
                                {CaptureMode::live, R"({"t":"mode","m":"live"})"}},
                               toModeMsg, readModeMsg);
  expectRefused({R"({"t":"mode","m":"full"})", R"({"t":"mode"})", R"({"t":"mode","m":"Live"})",
                 R"({"t":"cmd","c":"mode","m":"live"})"},
                readModeMsg);
  EXPECT_EQ(parseCaptureMode("live"), CaptureMode::live);
  EXPECT_EQ(formatCaptureMode(CaptureMode::thumb), "thumb");
}
