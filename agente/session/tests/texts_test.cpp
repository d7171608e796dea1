#include <gtest/gtest.h>

#include "agente/session/texts.h"

using namespace tavelo::agente;

namespace {

TEST(Texts, TheConfigurationChoosesTheLanguage) {
  struct Case {
    const char* cfg;
    Language expected;
  } cases[] = {
      {"host=PROF\nLANG = es \n", Language::spanish},
      {"lang=EN\r\n", Language::english},
      {"lang=fr\nlang=en\n", Language::english},  // an unknown value lets the scan go on
      {"lang=fr\n", Language::portuguese},
      {"token=x\n", Language::portuguese},
      {"", Language::portuguese},
  };
  for (const auto& c : cases) EXPECT_EQ(languageOfConfig(c.cfg), c.expected) << c.cfg;
}

TEST(Texts, EachLanguageHasItsOwnTextsAndFillsTheMinutes) {
  EXPECT_EQ(textOf(TextKey::identTitle, Language::spanish), "Identifícate");
  EXPECT_EQ(textOf(TextKey::noConnection, Language::english), "No connection to the teacher");
  EXPECT_EQ(textWith(TextKey::usbReleasedText, Language::portuguese, "15"),
            "Por 15 minutos. Se já estiver conectado, retire e coloque de novo.");
}

}  // namespace
