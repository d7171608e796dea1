#include "proto/session_report.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoSessionReport, UserRightsAndEditionLandInTheirFields) {
  expectWireCases<SessionReport>({{{"ana", false, ""}, R"({"t":"state","user":"ana"})"},
                                  {{"", false, ""}, R"({"t":"state"})"},
                                  {{"rui", true, "Education"}, R"({"t":"state","user":"rui","adm":true,"ed":"Education"})"}},
                                 toSessionReport, readSessionReport);
  expectRefused({R"({"t":"hello","user":"ana"})", R"({"t":"audio","b":true})"}, readSessionReport);
}
