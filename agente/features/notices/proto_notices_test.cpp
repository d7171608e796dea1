#include "proto/notices.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoNotices, NoticeTextLandsInItsField) {
  expectWireCases<std::string>({{"Prova em 5 minutos", R"({"t":"cmd","c":"msg","text":"Prova em 5 minutos"})"},
                                {"", R"({"t":"cmd","c":"msg"})"}},
                               toNoticeCommand, readNoticeCommand);
  expectRefused({R"({"t":"cmd","c":"msgclear"})", R"({"t":"msg","text":"x"})"}, readNoticeCommand);

  EXPECT_TRUE(isCommand(*decode(R"({"t":"cmd","c":"msgclear"})"), kNoticeClearCommand));
}
