#include "proto/windows.h"

#include "proto_wire_cases.h"

using namespace tavelo::proto;
using namespace tavelo::proto::testing;

TEST(ProtoWindows, ListTravelsInListAndTheCloseVariantInText) {
  expectWireCases<std::vector<WinItem>>(
      {{{{"chrome.exe", "Aula", true}, {"notepad.exe", "", false}},
        R"({"t":"windows","list":[{"p":"chrome.exe","w":"Aula","f":true},{"p":"notepad.exe","w":""}]})"},
       {{}, R"({"t":"windows"})"}},
      toWindowsReport, readWindowsReport);
  expectRefused({R"({"t":"cmd","c":"windows"})"}, readWindowsReport);

  expectWireCases<CloseWindows>({{CloseWindows::polite, R"({"t":"cmd","c":"closewin"})"},
                                 {CloseWindows::force, R"({"t":"cmd","c":"closewin","text":"force"})"},
                                 {CloseWindows::routine, R"({"t":"cmd","c":"closewin","text":"routine"})"}},
                                toCloseWindowsCommand, readCloseWindowsCommand);
  EXPECT_EQ(readCloseWindowsCommand(*decode(R"({"t":"cmd","c":"closewin","text":"FORCE"})")), CloseWindows::polite);
  expectRefused({R"({"t":"closewin","text":"force"})"}, readCloseWindowsCommand);
}
