#include "proto/remote_input.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoRemoteInput, MouseAndKeysLandInTheirFields) {
  expectWireCases<MouseInput>(
      {{{MouseAction::move, 0.25, 0.5, 0}, R"({"t":"mouse","a":"move","x":0.25,"y":0.5})"},
       {{MouseAction::click, 1, 0, 0}, R"({"t":"mouse","a":"click","x":1})"},
       {{MouseAction::rightClick, 0.1, 0.9, 0}, R"({"t":"mouse","a":"rclick","x":0.1,"y":0.9})"},
       {{MouseAction::wheel, 0.5, 0.5, -120}, R"({"t":"mouse","a":"wheel","x":0.5,"y":0.5,"d":-120})"}},
      toMouseMsg, readMouseMsg);
  expectRefused({R"({"t":"mouse","a":"dblclick"})", R"({"t":"mouse"})", R"({"t":"key","a":"move"})"}, readMouseMsg);

  expectWireCases<KeyInput>({{{KeyInput::Kind::text, "olá"}, R"({"t":"key","text":"olá"})"},
                             {{KeyInput::Kind::namedKey, "Enter"}, R"({"t":"key","k":"Enter"})"}},
                            toKeyMsg, readKeyMsg);
  EXPECT_EQ(readKeyMsg(*decode(R"({"t":"key","k":"Enter","text":"a"})")), (KeyInput{KeyInput::Kind::text, "a"}));
  expectRefused({R"({"t":"key"})", R"({"t":"mouse","text":"a"})"}, readKeyMsg);
}
