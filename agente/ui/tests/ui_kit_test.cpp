// The drawing kit: scaling design lengths and measuring text.
#include <gtest/gtest.h>

#include "agente/ui/tests/sim_ui_fixture.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(UiKit, ScalesDesignLengths) {
  struct Case {
    int dpi;
    double length;
    int scaled;
  } cases[] = {{72, 52, 52}, {96, 52, 52}, {144, 52, 78}, {120, 13, 16}};
  for (const auto& c : cases) EXPECT_EQ(ui::Scale{ui::uiScaleForDpi(c.dpi)}(c.length), c.scaled) << c.dpi;
}

TEST(UiKit, MeasuresEmptyAndWrappedText) {
  ui::Font f{20};
  EXPECT_EQ(measurer.height("", 100, f, ui::kWordBreak), 0);
  // 10 px a character: "aaaa bbbb cccc" wraps into three lines at 50 px.
  EXPECT_EQ(measurer.height("aaaa bbbb cccc", 50, f, ui::kWordBreak), 3 * ui::FixedMeasurer::lineHeight(f));
  EXPECT_EQ(measurer.height("aaaa bbbb cccc", 50, f, ui::kSingleLine), ui::FixedMeasurer::lineHeight(f));
}

}  // namespace
}  // namespace tavelo::agente
