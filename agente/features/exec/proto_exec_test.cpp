#include "proto/exec.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoExec, JobInKCommandAndOutputInTextExitCodeInD) {
  expectWireCases<ExecRequest>({{{"j7", "ipconfig /all"}, R"({"t":"cmd","c":"exec","k":"j7","text":"ipconfig /all"})"}},
                               toExecCommand, readExecCommand);
  expectRefused({R"({"t":"execout","k":"j7"})"}, readExecCommand);

  expectWireCases<ExecResult>({{{"j7", "ok\n", 0}, R"({"t":"execout","k":"j7","text":"ok\n"})"},
                               {{"j8", "", -1}, R"({"t":"execout","d":-1,"k":"j8"})"}},
                              toExecResultMsg, readExecResultMsg);
  expectRefused({R"({"t":"cmd","c":"exec","k":"j7"})"}, readExecResultMsg);
}
