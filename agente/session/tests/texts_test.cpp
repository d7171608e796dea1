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

TEST(Texts, TheLanguageChoosesTheTextAndTheValueFillsItsPlace) {
  constexpr Text kMinutes{"Por %s minutos", "Por %s minutos.", "For %s minutes"};
  EXPECT_EQ(textOf(kMinutes, Language::spanish), "Por %s minutos.");
  EXPECT_EQ(textWith(kMinutes, Language::english, "15"), "For 15 minutes");
  constexpr Text kPlain{"Fechar", "Cerrar", "Close"};
  EXPECT_EQ(textWith(kPlain, Language::portuguese, "15"), "Fechar");
}

}  // namespace
