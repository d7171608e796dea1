#include "proto/notices.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoNotices, NoticeTextAndToastKeyLandInTheirFields) {
  expectWireCases<std::string>({{"Prova em 5 minutos", R"({"t":"cmd","c":"msg","text":"Prova em 5 minutos"})"},
                                {"", R"({"t":"cmd","c":"msg"})"}},
                               toNoticeCommand, readNoticeCommand);
  expectRefused({R"({"t":"cmd","c":"msgclear"})", R"({"t":"msg","text":"x"})"}, readNoticeCommand);

  expectWireCases<Toast>({{{"pol_released", "15"}, R"({"t":"cmd","c":"toast","k":"pol_released","text":"15"})"},
                          {{"logoff", ""}, R"({"t":"cmd","c":"toast","k":"logoff"})"}},
                         toToastCommand, readToastCommand);
  expectRefused({R"({"t":"cmd","c":"msg","k":"logoff"})"}, readToastCommand);
  EXPECT_TRUE(isCommand(*decode(R"({"t":"cmd","c":"msgclear"})"), kNoticeClearCommand));
}
