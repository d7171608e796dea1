// The stand-in's font: what its measurer says a text takes is where the rasteriser puts the ink.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "agente/features/block/block_screen.h"
#include "agente/platform/image.h"
#include "agente/ui/font_measurer.h"
#include "agente/ui/rasterise.h"
#include "agente/ui/symbol_glyphs.h"
#include "base/utf8.h"

namespace tavelo::agente {
namespace {

constexpr ui::Color kPaper{255, 255, 255}, kInk{0, 0, 0};

Image blank(int width, int height, ui::Color c = kPaper) {
  Image img;
  img.width = width;
  img.height = height;
  img.bgra.resize(std::size_t(width) * height * 4);
  for (std::size_t i = 0; i < img.bgra.size(); i += 4)
    img.bgra[i] = c.b, img.bgra[i + 1] = c.g, img.bgra[i + 2] = c.r, img.bgra[i + 3] = 255;
  return img;
}

bool inked(const Image& img, int x, int y, ui::Color paper = kPaper) {
  const std::uint8_t* p = img.pixel(x, y);
  return p[0] != paper.b || p[1] != paper.g || p[2] != paper.r;
}

// Leftmost and rightmost inked columns (right excluded) within `area`, if any.
std::optional<std::pair<int, int>> inkColumns(const Image& img, const Rect& area, ui::Color paper = kPaper) {
  std::optional<std::pair<int, int>> span;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (inked(img, x, y, paper)) span = span ? std::pair{std::min(span->first, x), std::max(span->second, x + 1)} : std::pair{x, x + 1};
  return span;
}

// Rows with ink, grouped into bands separated by blank rows.
int inkBands(const Image& img) {
  int bands = 0;
  bool previous = false;
  for (int y = 0; y < img.height; ++y) {
    bool any = false;
    for (int x = 0; x < img.width && !any; ++x) any = inked(img, x, y);
    if (any && !previous) ++bands;
    previous = any;
  }
  return bands;
}

// How far ink may fall short of the advances at the ends of a line.
int bearings(const ui::Font& font) { return std::max(2, font.h / 12); }

Image draw(std::string_view text, const Rect& box, const ui::Font& font, unsigned flags, int width = 900, int height = 300) {
  ui::DisplayList list{ui::DrawOp{ui::DrawOp::Kind::text, box, 0, kInk, std::string(text), font, flags}};
  Image img = blank(width, height);
  ui::rasterise(list, img, 0, 0);
  return img;
}

class StandinFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ui::GlyphCache::shared().available()) GTEST_SKIP() << "fonts-dejavu-core is not installed (scripts/setup)";
  }
  ui::FontMeasurer measurer;
};

TEST_F(StandinFont, MeasuredWidthIsTheDrawnInksExtent) {
  struct Case {
    const char* text;
    int h, weight;
  };
  for (const Case& c : {Case{"Tela bloqueada", 40, 600}, Case{"Aguarde as instruções.", 20, 400}, Case{"Hoje: 12:45", 12, 400},
                        Case{"mmm WWW iii", 16, 600}, Case{"Ação, pão e ü", 27, 400}}) {
    const ui::Font font{c.h, c.weight, ui::kTextFace};
    const int width = measurer.width(c.text, font);
    const Image img = draw(c.text, Rect{10, 10, 890, 290}, font, ui::kSingleLine);
    const auto ink = inkColumns(img, Rect{0, 0, img.width, img.height});
    ASSERT_TRUE(ink) << c.text;
    // The ink never leaves the measured span; the span exceeds it by the side bearings of the
    // first and last letters, a small share of the height.
    EXPECT_GE(ink->first, 10 - 1) << c.text;
    EXPECT_LE(ink->second, 10 + width + 1) << c.text;
    EXPECT_NEAR(ink->second - ink->first, width, bearings(font)) << c.text;
    EXPECT_GT(width, c.h * int(countCodePoints(c.text)) / 4) << c.text << ": not one narrow advance per character";
  }
}

TEST_F(StandinFont, WrapsAtTheWidthItMeasuresAndDrawsTheSameLines) {
  const ui::Font font{16, 400, ui::kTextFace};
  const std::string text = "uma frase que quebra em linhas";
  struct Case {
    int width;
    int lines;
  };
  const int lineHeight = measurer.height("x", 1000, font, ui::kWordBreak);
  for (const Case& c : {Case{measurer.width(text, font), 1}, Case{measurer.width(text, font) - 1, 2},
                        Case{measurer.width("uma frase que", font), 3}, Case{measurer.width("uma", font), 6}}) {
    EXPECT_EQ(measurer.height(text, c.width, font, ui::kWordBreak), c.lines * lineHeight) << c.width;
    const Image img = draw(text, Rect{0, 0, c.width, 300}, font, ui::kWordBreak);
    EXPECT_EQ(inkBands(img), c.lines) << c.width;
    const auto ink = inkColumns(img, Rect{0, 0, img.width, img.height});
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->second, c.width + 1) << "no line passes its width";
  }
}

TEST_F(StandinFont, EllipsisEndsWhatDoesNotFitInsideTheBox) {
  const ui::Font font{16, 400, ui::kTextFace};
  const auto metrics = [&](ui::FontSession& s) { return ui::fontMetrics(s, font); };
  struct Case {
    const char* text;
    Rect box;
    unsigned flags;
    std::size_t lines;
    bool ellipsis;
  };
  const int lh = measurer.height("x", 1000, font, 0);
  for (const Case& c : {Case{"Um título bem comprido demais", Rect{0, 0, 120, lh}, ui::kSingleLine | ui::kEndEllipsis, 1, true},
                        Case{"Curto", Rect{0, 0, 120, lh}, ui::kSingleLine | ui::kEndEllipsis, 1, false},
                        Case{"um dois três quatro cinco seis sete oito", Rect{0, 0, 90, 2 * lh}, ui::kWordBreak | ui::kEndEllipsis, 2, true},
                        Case{"um dois", Rect{0, 0, 90, 2 * lh}, ui::kWordBreak | ui::kEndEllipsis, 1, false}}) {
    std::vector<ui::PlacedLine> placed;
    {
      ui::FontSession session;
      placed = ui::placeLines(c.text, c.box, c.flags, metrics(session));
    }
    ASSERT_EQ(placed.size(), c.lines) << c.text;
    EXPECT_EQ(placed.back().text.ends_with("\xE2\x80\xA6"), c.ellipsis) << placed.back().text;
    for (const auto& line : placed) EXPECT_LE(measurer.width(line.text, font), c.box.width()) << line.text;
    const Image img = draw(c.text, c.box, font, c.flags);
    EXPECT_FALSE(inkColumns(img, Rect{c.box.right, 0, img.width, img.height})) << c.text << ": ink outside its box";
    EXPECT_FALSE(inkColumns(img, Rect{0, c.box.bottom, img.width, img.height})) << c.text << ": ink below its box";
  }
}

// The block screen's title: light text on the dark background exactly where it is laid out.
TEST_F(StandinFont, BlockScreenShowsItsTitleWhereItIsLaidOut) {
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  const Rect screen{0, 0, 1366, 768};
  features::block::blockLayout(canvas, screen, screen);
  Image img = blank(screen.width(), screen.height(), kInk);
  ui::rasterise(canvas.list(), img, 0, 0);
  const ui::DrawOp* title = nullptr;
  for (const auto& op : canvas.list())
    if (op.text == "Tela bloqueada") title = &op;
  ASSERT_NE(title, nullptr);
  const int width = measurer.width(title->text, title->font);
  const int left = title->box.left + (title->box.width() - width) / 2;
  const int lineBottom = title->box.top + measurer.height(title->text, title->box.width(), title->font, title->flags);
  const auto ink = inkColumns(img, Rect{title->box.left, title->box.top, title->box.right, lineBottom}, ui::colBg);
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->first, left - 1);
  EXPECT_LE(ink->second, left + width + 1);
  EXPECT_NEAR(ink->second - ink->first, width, bearings(title->font));
  int bright = 0;  // text pixels near colText, not just blended edges
  for (int y = title->box.top; y < lineBottom; ++y)
    for (int x = left; x < left + width; ++x) bright += img.pixel(x, y)[1] > 200;
  EXPECT_GT(bright, width * title->font.h / 10);
}

TEST(SymbolGlyphs, EveryPictogramHasADrawingOfItsOwn) {
  const int size = 32;
  const auto missing = ui::drawSymbol(0xE000, size);
  std::set<std::vector<std::uint8_t>> seen;
  for (char32_t g : {ui::glyph::lock, ui::glyph::openLock, ui::glyph::warning, ui::glyph::check, ui::glyph::download,
                     ui::glyph::upload, ui::glyph::muted, ui::glyph::speaker, ui::glyph::globe, ui::glyph::info,
                     ui::glyph::cross, ui::glyph::monitor, ui::glyph::question, ui::glyph::apps, ui::glyph::message}) {
    const auto drawn = ui::drawSymbol(g, size);
    ASSERT_EQ(drawn.size(), std::size_t(size * size));
    int full = 0, partial = 0;
    for (auto v : drawn) full += v == 255, partial += v > 0 && v < 255;
    EXPECT_GT(full, size) << std::hex << int(g);
    EXPECT_GT(partial, 0) << std::hex << int(g) << ": edges are anti-aliased";
    EXPECT_NE(drawn, missing) << std::hex << int(g);
    EXPECT_TRUE(seen.insert(drawn).second) << std::hex << int(g);
  }
}

}  // namespace
}  // namespace tavelo::agente
