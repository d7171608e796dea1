#include <gtest/gtest.h>

#include "proto/msg.h"
#include "proto/version.h"

using namespace tavelo::proto;

namespace {

TEST(MsgCodec, WritesEveryFieldInItsFixedOrder) {
  Msg m;
  m.T = "hello";
  m.ID = "abc";
  m.Host = "pc1";
  m.User = "ana";
  m.Macs = {"aa", "bb"};
  m.Ver = "1.33";
  m.Via = "Ethernet";
  m.Sid = "S-1";
  m.Adm = true;
  m.Ed = "Pro";
  m.ScreenW = 1920;
  m.ScreenH = 1080;
  m.B = true;
  m.C = "cmd";
  m.M = "live";
  m.A = "click";
  m.X = 0.25;
  m.Y = 0.5;
  m.D = -3;
  m.Key = "k";
  m.Text = "t";
  m.List = {{"chrome.exe", "Aula", true}};
  EXPECT_EQ(encode(m),
            R"({"t":"hello","id":"abc","host":"pc1","user":"ana","macs":["aa","bb"],"ver":"1.33","via":"Ethernet",)"
            R"("sid":"S-1","adm":true,"ed":"Pro","sw":1920,"sh":1080,"b":true,"c":"cmd","m":"live","a":"click",)"
            R"("x":0.25,"y":0.5,"d":-3,"k":"k","text":"t","list":[{"p":"chrome.exe","w":"Aula","f":true}]})");
}

TEST(MsgCodec, LeavesOutEmptyValuesButAlwaysWritesType) {
  EXPECT_EQ(encode(Msg{}), R"({"t":""})");
  Msg volume = command("volume");
  volume.D = 0;  // volume 0 travels as the empty value
  EXPECT_EQ(encode(volume), R"({"t":"cmd","c":"volume"})");
  Msg wins;
  wins.T = "windows";
  wins.List = {{"", "", false}};
  EXPECT_EQ(encode(wins), R"({"t":"windows","list":[{"p":"","w":""}]})");
}

TEST(MsgCodec, EscapesTextAndReplacesMalformedUtf8) {
  Msg m;
  m.T = "execout";
  m.Text = "a\"b\\c\n\x01\xFF";
  EXPECT_EQ(encode(m), "{\"t\":\"execout\",\"text\":\"a\\\"b\\\\c\\n\\u0001\xEF\xBF\xBD\"}");
  auto back = decode(encode(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text, "a\"b\\c\n\x01\xEF\xBF\xBD");
}

TEST(MsgCodec, ReadsTolerantly) {
  auto m = decode(R"({"T":"state","B":true,"user":"ana","novo":{"x":1},"list":null,"d":5})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->T, "state");
  EXPECT_TRUE(m->B);
  EXPECT_EQ(m->User, "ana");
  EXPECT_EQ(m->D, 5);
  EXPECT_TRUE(m->List.empty());
}

TEST(MsgCodec, RejectsWhatIsNotAMessage) {
  for (const char* text : {"", "not json", "[1]", "\"hello\"", R"({"t":1})", R"({"t":"x","d":1.5})",
                           R"({"t":"x","macs":"aa"})", R"({"t":"x","list":[{"p":1}]})", R"({"t":"x","b":"true"})"})
    EXPECT_FALSE(decode(text)) << text;
}

TEST(MsgCodec, RoundTrips) {
  Msg m;
  m.T = "mouse";
  m.A = "wheel";
  m.X = 0.123456789;
  m.Y = 1;
  m.D = -120;
  m.Macs = {"00:11"};
  auto back = decode(encode(m));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m);
}

TEST(VersionOrder, ComparesComponentsAsNumbers) {
  struct Case {
    const char *a, *b;
    int sign;
  };
  for (Case c : {Case{"1.33", "1.28", 1}, Case{"1.9", "1.28", -1}, Case{"1.28", "1.28.0", 0},
                 Case{"1.28.1", "1.28", 1}, Case{"", "0", 0}, Case{"1.x", "1.0", 0}, Case{"2", "1.99", 1},
                 Case{"1.-5", "1.0", 0}}) {
    int got = compareVersions(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_TRUE(versionAtLeast("1.33", kActivitiesMinVersion));
  EXPECT_FALSE(versionAtLeast("", kActivitiesMinVersion));
}

}  // namespace
