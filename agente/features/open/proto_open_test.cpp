#include "proto/open.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoOpen, AddressGoesInTextAndTheBrowserInK) {
  expectWireCases<OpenSite>(
      {{{"https://escola.example/aula", "firefox"}, R"({"t":"cmd","c":"url","k":"firefox","text":"https://escola.example/aula"})"},
       {{"wikipedia.org", ""}, R"({"t":"cmd","c":"url","text":"wikipedia.org"})"}},
      toOpenSiteCommand, readOpenSiteCommand);
  expectRefused({R"({"t":"cmd","c":"run","text":"x"})"}, readOpenSiteCommand);

  expectWireCases<std::string>({{"notepad.exe aula.txt", R"({"t":"cmd","c":"run","text":"notepad.exe aula.txt"})"}},
                               toRunProgramCommand, readRunProgramCommand);
  expectRefused({R"({"t":"cmd","c":"url","text":"x"})"}, readRunProgramCommand);
}
