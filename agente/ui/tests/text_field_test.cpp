// The kit's text field and scrolling text box: editing around the caret, the limits, a text
// wider than its box scrolled to the caret, and a history that scrolls instead of losing lines.
#include <gtest/gtest.h>

#include <functional>

#include "agente/platform/image.h"
#include "agente/ui/scroll_text.h"
#include "agente/ui/tests/sim_ui_fixture.h"
#include "agente/ui/text_field.h"

namespace tavelo::agente {
namespace {

using ui::TextField;

const ui::Font kFont{20};  // the fixed measurer: 10 px a character, 25 px a line

std::vector<std::string> drawnTexts(const ui::DisplayList& list) { return ui::textsOf(list); }

TEST(UiKit, TextFieldEditsAroundTheCaretWithinItsLimits) {
  auto typed = [](TextField& f, std::u32string_view text) {
    for (char32_t c : text) f.type(c);
  };
  struct Case {
    const char* name;
    TextField field;
    std::function<void(TextField&)> act;
    std::string value;
    std::size_t caret;
  } cases[] = {
      {"insert in the middle", TextField{}, [&](auto& f) { typed(f, U"abc"); f.key(ui::kVkLeft); f.key(ui::kVkLeft); f.type(U'X'); }, "aXbc", 2},
      {"delete after the caret", TextField{}, [&](auto& f) { typed(f, U"abc"); f.key(ui::kVkHome); f.key(ui::kVkDelete); }, "bc", 0},
      {"backspace before it", TextField{}, [&](auto& f) { typed(f, U"abc"); f.key(ui::kVkHome); f.key(ui::kVkRight); f.key(ui::kVkBack); }, "bc", 0},
      {"end after home", TextField{}, [&](auto& f) { typed(f, U"abc"); f.key(ui::kVkHome); f.key(ui::kVkEnd); f.type(U'!'); }, "abc!", 4},
      {"caret stays inside", TextField{}, [&](auto& f) { typed(f, U"ab"); f.key(ui::kVkRight); f.key(ui::kVkHome); f.key(ui::kVkLeft); f.key(ui::kVkBack); }, "ab", 0},
      {"characters past the limit", TextField{3}, [&](auto& f) { typed(f, U"abcd"); }, "abc", 3},
      {"control characters refused", TextField{}, [&](auto& f) { typed(f, U"a\tb\x7F\x16"); }, "ab", 2},
      {"paste at the caret, first line only", TextField{},
       [&](auto& f) { typed(f, U"[]"); f.key(ui::kVkLeft); f.paste("linha\tum\r\nlinha dois"); }, "[linha um]", 9},
      {"paste cut at the limit", TextField{5}, [&](auto& f) { f.paste("0123456789"); }, "01234", 5},
      {"UTF-16 units counted", TextField{0, 3}, [&](auto& f) { typed(f, U"\U0001F600\U0001F600"); f.type(U'a'); }, "\xF0\x9F\x98\x80" "a", 2},
  };
  for (auto& c : cases) {
    c.act(c.field);
    EXPECT_EQ(c.field.value(), c.value) << c.name;
    EXPECT_EQ(c.field.caret(), c.caret) << c.name;
  }
}

TEST(UiKit, TextFieldScrollsSidewaysToKeepTheCaretInSight) {
  TextField field(400);
  const std::string text = "0123456789abcdefghijklmnopqrst";  // 300 px in a box of 100
  field.paste(text);
  const Rect box{0, 0, 100, 30};
  auto paint = [&] {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    field.paint(canvas, box, kFont, ui::colText, true);
    return canvas.take();
  };
  EXPECT_EQ(drawnTexts(paint()), std::vector<std::string>{"lmnopqrst"}) << "the end, where the caret is";
  field.key(ui::kVkHome);
  EXPECT_EQ(drawnTexts(paint()), std::vector<std::string>{"012345678"});
  for (int i = 0; i < 12; ++i) field.key(ui::kVkRight);
  const auto list = paint();
  EXPECT_EQ(drawnTexts(list), std::vector<std::string>{"3456789ab"}) << "scrolled just enough";
  const auto caret = std::find_if(list.begin(), list.end(), [](const auto& op) { return op.kind == ui::DrawOp::Kind::rect; });
  ASSERT_NE(caret, list.end());
  EXPECT_EQ(caret->box.left, 90) << "after the ninth character shown";
  field.clickAt(34);  // nearest to the edge after the third character shown ("5")
  EXPECT_EQ(field.caret(), 6u);
  field.clickAt(-50);
  EXPECT_EQ(field.caret(), 3u) << "before the first character shown";

  TextField secret(255, 255, true);
  secret.paste("segredo");
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  secret.paint(canvas, box, kFont, ui::colText, false);
  EXPECT_EQ(drawnTexts(canvas.list()), std::vector<std::string>{"\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F"});
  EXPECT_EQ(secret.value(), "segredo");
}

TEST(UiKit, ScrollTextKeepsEveryLineAndFollowsNewText) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += (i > 1 ? "\n" : "") + ("linha " + std::to_string(i));
  ui::ScrollText box;
  box.setText(text);
  const Rect area{0, 0, 300, 100};  // four lines of 25 px
  auto shown = [&] {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    box.paint(canvas, area, kFont, ui::colText, ui::colMuted);
    return drawnTexts(canvas.list());
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"linha 27", "linha 28", "linha 29", "linha 30"}));
  box.scrollLines(-3);
  EXPECT_EQ(shown().front(), "linha 24");
  box.scrollPages(-100);
  EXPECT_EQ(shown().front(), "linha 1") << "the oldest line is still there";
  box.setText(text);
  EXPECT_EQ(shown().front(), "linha 1") << "the same text keeps the place";
  box.setText(text + "\nlinha 31");
  EXPECT_EQ(shown().back(), "linha 31") << "new text scrolls to its end";
  box.scrollLines(5);
  EXPECT_EQ(shown().back(), "linha 31");

  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  EXPECT_EQ(ui::wrapLines(canvas, "Professor: uma frase longa\nabcdefghijklmnop", 100, kFont),
            (std::vector<std::string>{"Professor:", "uma frase", "longa", "abcdefghij", "klmnop"}));
}

}  // namespace
}  // namespace tavelo::agente
