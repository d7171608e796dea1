#include "proto/block.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoBlock, StateAndCommandsLandInTheirFields) {
  expectWireCases<BlockState>(
      {{{true, "ana", false, ""}, R"({"t":"state","user":"ana","b":true})"},
       {{false, "", false, ""}, R"({"t":"state"})"},
       {{true, "rui", true, "Education"}, R"({"t":"state","user":"rui","adm":true,"ed":"Education","b":true})"}},
      toStateMsg, readStateMsg);
  expectRefused({R"({"t":"audio","b":true})"}, readStateMsg);

  expectWireCases<bool>({{true, R"({"t":"cmd","c":"block"})"}, {false, R"({"t":"cmd","c":"unblock"})"}},
                        toBlockCommand, readBlockCommand);
  expectRefused({R"({"t":"block"})", R"({"t":"cmd","c":"blocked"})", R"({"t":"state","b":true})"},
                readBlockCommand);
}
