// Opening sites and programs: addresses, command lines and the names the student reads.
#include <gtest/gtest.h>

#include "agente/features/open/apps.h"
#include "agente/features/open/urls.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(Desktop, NormalisesAddressesAndLabelsSites) {
  struct Case {
    const char* in;
    const char* url;
    bool web;
    const char* label;
  } cases[] = {
      {"  www.escola.br/x ", "https://www.escola.br/x", true, "escola.br"},
      {"HTTP://a.b:8080", "HTTP://a.b:8080", true, "a.b"},
      {"ftp://files.x", "ftp://files.x", false, "files.x"},
      {"file:///c:/x", "file:///c:/x", false, "file:///c:/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(features::open::normalizeURL(c.in), c.url);
    EXPECT_EQ(features::open::webAddress(features::open::normalizeURL(c.in)), c.web) << c.in;
    EXPECT_EQ(features::open::siteLabel(c.in), c.label);
  }
}

TEST(Desktop, SplitsCommandLinesAndNamesPrograms) {
  struct Case {
    const char* in;
    const char* program;
    const char* args;
    const char* label;
  } cases[] = {
      {"notepad a.txt", "notepad", "a.txt", "Bloco de Notas"},
      {"\"C:\\Program Files\\x\\App.exe\"  -v 1", "C:\\Program Files\\x\\App.exe", "-v 1", "App.exe"},
      {"C:\\Windows\\NOTEPAD.EXE", "C:\\Windows\\NOTEPAD.EXE", "", "NOTEPAD.EXE"},
      {"\"unclosed path", "\"unclosed path", "", "\"unclosed path"},
  };
  for (const auto& c : cases) {
    auto split = features::open::splitCommandLine(c.in);
    EXPECT_EQ(split.program, c.program);
    EXPECT_EQ(split.arguments, c.args);
    EXPECT_EQ(features::open::appLabel(c.in), c.label);
  }
}

}  // namespace
}  // namespace tavelo::agente
