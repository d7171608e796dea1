// Layouts of the agent's windows, the desktop decisions, and the window models under real
// threads in the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "agente/desktop/apps.h"
#include "agente/desktop/audio.h"
#include "agente/desktop/keys.h"
#include "agente/desktop/urls.h"
#include "agente/desktop/windows.h"
#include "agente/platform/sim/sim_ui.h"
#include "agente/ui/block_screen.h"
#include "agente/ui/notice.h"
#include "agente/ui/toast.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

ui::FixedMeasurer measurer;

const ui::DrawOp* textOp(const ui::DisplayList& list, std::string_view text) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& op) { return op.text == text; });
  return it == list.end() ? nullptr : &*it;
}

TEST(UiKit, ScalesDesignLengths) {
  struct Case { int dpi; double length; int scaled; } cases[] = {{72, 52, 52}, {96, 52, 52}, {144, 52, 78}, {120, 13, 16}};
  for (const auto& c : cases) EXPECT_EQ(ui::Scale{ui::uiScaleForDpi(c.dpi)}(c.length), c.scaled) << c.dpi;
}

TEST(UiKit, MeasuresEmptyAndWrappedText) {
  ui::Font f{20};
  EXPECT_EQ(measurer.height("", 100, f, ui::kWordBreak), 0);
  // 10 px a character: "aaaa bbbb cccc" wraps into three lines at 50 px.
  EXPECT_EQ(measurer.height("aaaa bbbb cccc", 50, f, ui::kWordBreak), 3 * ui::FixedMeasurer::lineHeight(f));
  EXPECT_EQ(measurer.height("aaaa bbbb cccc", 50, f, ui::kSingleLine), ui::FixedMeasurer::lineHeight(f));
}

TEST(UiKit, ToastBadgeMovesUpWithABarAndTheFillNeedsSixPixels) {
  struct Case { int progress; int badgeCy; bool filled; } cases[] = {{-1, 52, false}, {0, 48, false}, {1, 48, false}, {50, 48, true}};
  for (const auto& c : cases) {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    ui::toastLayout(canvas, ui::ToastContent{ui::glyph::info, ui::colBlue, "t", "x", c.progress, false, {}});
    const auto& list = canvas.list();
    auto badge = std::find_if(list.begin(), list.end(), [](const auto& op) { return op.kind == ui::DrawOp::Kind::circle; });
    ASSERT_NE(badge, list.end());
    EXPECT_EQ((badge->box.top + badge->box.bottom) / 2, c.badgeCy) << c.progress;
    const auto fills = std::count_if(list.begin(), list.end(), [](const auto& op) {
      return op.kind == ui::DrawOp::Kind::roundRect && op.color == ui::colBlue;
    });
    EXPECT_EQ(fills, 1 + (c.filled ? 1 : 0)) << c.progress;  // the accent bar, and the fill when wide enough
  }
}

TEST(UiKit, NoticeSwitchesToTheSmallerFontForLongTexts) {
  struct Case { std::size_t length; int height; } cases[] = {{320, 30}, {321, 22}};
  for (const auto& c : cases) {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    const std::string text(c.length, 'a');
    ui::noticeLayout(canvas, ui::NoticeView{text, false, 0, false}, 1920, 1080);
    ASSERT_NE(textOp(canvas.list(), text), nullptr);
    EXPECT_EQ(textOp(canvas.list(), text)->font.h, c.height);
  }
}

TEST(UiKit, BlockContentSitsOnThePrimaryMonitorWithAMonitorToItsLeft) {
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  const Rect virtualScreen{-1280, 0, 1920, 1080}, primary{0, 0, 1920, 1080};
  ui::blockLayout(canvas, virtualScreen, primary);
  const auto* title = textOp(canvas.list(), "Tela bloqueada");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((title->box.left + title->box.right) / 2, 1280 + 960);
  EXPECT_EQ(canvas.list().front().box.right, 3200);  // the background covers both monitors
}

TEST(Desktop, NormalisesAddressesAndLabelsSites) {
  struct Case { const char* in; const char* url; bool web; const char* label; } cases[] = {
      {"  www.escola.br/x ", "https://www.escola.br/x", true, "escola.br"},
      {"HTTP://a.b:8080", "HTTP://a.b:8080", true, "a.b"},
      {"ftp://files.x", "ftp://files.x", false, "files.x"},
      {"file:///c:/x", "file:///c:/x", false, "file:///c:/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::normalizeURL(c.in), c.url);
    EXPECT_EQ(desktop::webAddress(desktop::normalizeURL(c.in)), c.web) << c.in;
    EXPECT_EQ(desktop::siteLabel(c.in), c.label);
  }
}

TEST(Desktop, SplitsCommandLinesAndNamesPrograms) {
  struct Case { const char* in; const char* program; const char* args; const char* label; } cases[] = {
      {"notepad a.txt", "notepad", "a.txt", "Bloco de Notas"},
      {"\"C:\\Program Files\\x\\App.exe\"  -v 1", "C:\\Program Files\\x\\App.exe", "-v 1", "App.exe"},
      {"C:\\Windows\\NOTEPAD.EXE", "C:\\Windows\\NOTEPAD.EXE", "", "NOTEPAD.EXE"},
      {"\"unclosed path", "\"unclosed path", "", "\"unclosed path"},
  };
  for (const auto& c : cases) {
    auto split = desktop::splitCommandLine(c.in);
    EXPECT_EQ(split.program, c.program);
    EXPECT_EQ(split.arguments, c.args);
    EXPECT_EQ(desktop::appLabel(c.in), c.label);
  }
}

TEST(Desktop, KeyNamesAreExact) {
  EXPECT_EQ(desktop::namedKey("Enter"), 13);
  EXPECT_EQ(desktop::namedKey("PageDown"), 34);
  EXPECT_EQ(desktop::namedKey("enter"), std::nullopt);
}

TEST(Desktop, WindowFilterAndListLimits) {
  const std::uint32_t own = 7;
  auto window = [](std::string title) {
    WindowFacts w;
    w.title = std::move(title);
    w.className = "Notepad";
    w.pid = 100;
    w.image = "C:\\Windows\\notepad.exe";
    w.visible = true;
    return w;
  };
  struct Case { std::function<void(WindowFacts&)> change; bool eligible; } cases[] = {
      {[](auto&) {}, true},
      {[](auto& w) { w.visible = false; }, false},
      {[](auto& w) { w.owned = true; }, false},
      {[](auto& w) { w.toolWindow = true; }, false},
      {[](auto& w) { w.title.clear(); }, false},
      {[&](auto& w) { w.pid = own; }, false},
      {[](auto& w) { w.cloaked = true; }, false},
      {[](auto& w) { w.className = "Shell_TrayWnd"; }, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto w = window("x");
    cases[i].change(w);
    EXPECT_EQ(desktop::eligible(w, own), cases[i].eligible) << i;
  }
  std::vector<WindowFacts> many(95, window(std::string(300, 't')));
  auto list = desktop::listWindows(many, own);
  ASSERT_EQ(list.size(), desktop::kMaxListed);
  EXPECT_EQ(list[0].W.size(), desktop::kMaxTitleBytes);
  EXPECT_EQ(list[0].P, "notepad.exe");
}

TEST(Desktop, ForcedCloseEndsProgramsButNeverTheShell) {
  std::vector<WindowFacts> windows(3);
  const char* images[] = {"C:\\x\\chrome.exe", "C:\\Windows\\Explorer.EXE", ""};
  for (int i = 0; i < 3; ++i) windows[i] = WindowFacts{1, "t", "C", std::uint32_t(10 + i), images[i], true};
  EXPECT_EQ(desktop::processesToEnd(windows, 1), (std::set<std::uint32_t>{10, 12}));
}

TEST(Desktop, VolumeIsClamped) {
  struct Case { std::int64_t in; int out; } cases[] = {{-5, 0}, {0, 0}, {42, 42}, {100, 100}, {250, 100}};
  for (const auto& c : cases) EXPECT_EQ(desktop::clampPercent(c.in), c.out);
}

// ---- models under real threads in the stand-in ----

class SimUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tavelo-ui-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    ui = sim::makeUi(std::make_shared<sim::StateDir>(dir), 50.0);  // timers run 50 times faster
  }
  void TearDown() override {
    ui.reset();
    std::filesystem::remove_all(dir);
  }
  template <class Pred>
  bool eventually(Pred pred, std::chrono::milliseconds limit = 3s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (pred()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return pred();
  }
  std::filesystem::path dir;
  std::unique_ptr<sim::SimUi> ui;
};

TEST_F(SimUiTest, CountdownRunsOutAndIgnoresKeys) {
  ui::Notices notices(*ui);
  std::thread keys([&] {
    eventually([&] { return ui->find(ui::kNoticeClass).has_value(); });
    for (int vk : {ui::kVkEscape, ui::kVkReturn, ui::kVkSpace}) ui->pressKey(vk);
  });
  EXPECT_FALSE(notices.countdownCancel("Fim da aula", 3));  // 3 s at 50x: 60 ms
  keys.join();
}

TEST_F(SimUiTest, CountdownCancelledByTheButton) {
  ui::Notices notices(*ui);
  std::thread student([&] {
    // Found once painted: a window that exists but has not drawn yet has no button to click.
    ASSERT_TRUE(eventually([&] {
      auto v = ui->find(ui::kNoticeClass);
      return v && textOp(v->list, "Cancelar");
    }));
    auto view = *ui->find(ui::kNoticeClass);
    const auto* button = textOp(view.list, "Cancelar");
    ASSERT_NE(button, nullptr);
    ui->click((button->box.left + button->box.right) / 2, (button->box.top + button->box.bottom) / 2);
  });
  EXPECT_TRUE(notices.countdownCancel("Fim da aula", 300));
  student.join();
}

TEST_F(SimUiTest, PlainNoticeClosesOnEscAndANewOneReplacesIt) {
  ui::Notices notices(*ui);
  notices.show("primeiro");
  ASSERT_TRUE(eventually([&] { auto v = ui->find(ui::kNoticeClass); return v && textOp(v->list, "primeiro"); }));
  notices.show("segundo");
  ASSERT_TRUE(eventually([&] { auto v = ui->find(ui::kNoticeClass); return v && textOp(v->list, "segundo"); }));
  const auto windows = ui->windows();
  EXPECT_EQ(std::count_if(windows.begin(), windows.end(), [](const auto& v) { return v.desc.className == ui::kNoticeClass; }), 1);
  ui->pressKey(ui::kVkEscape);
  EXPECT_TRUE(eventually([&] { return !ui->find(ui::kNoticeClass); }));
}

TEST_F(SimUiTest, BlockSwallowsStudentInputAndUnblockRemovesIt) {
  ui::BlockScreen block(*ui);
  std::vector<bool> seen;
  block.setObserver([&](bool b) { seen.push_back(b); });
  block.setBlocked(true);
  block.setBlocked(true);  // no second window, no second report
  EXPECT_FALSE(ui->pressKey(ui::kVkEscape));
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape, true));
  ui->requestClose(ui::kBlockClass);  // Alt+F4
  EXPECT_TRUE(ui->find(ui::kBlockClass).has_value());
  block.setBlocked(false);
  EXPECT_FALSE(ui->find(ui::kBlockClass).has_value());
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SimUiTest, RacingBlockAndUnblockNeverLeaveTheScreenBlocked) {
  ui::BlockScreen block(*ui);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { block.setBlocked(i % 2 == 0); });
  for (auto& t : threads) t.join();
  block.setBlocked(false);
  EXPECT_TRUE(eventually([&] { return !ui->find(ui::kBlockClass); }));
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape));
}

TEST_F(SimUiTest, ASecondToastRestartsTheTimer) {
  ui::Toast toast(*ui);
  toast.show(ui::glyph::info, ui::colBlue, "um", "a");
  std::this_thread::sleep_for(80ms);  // 4 s of the 5.5 at 50x
  toast.show(ui::glyph::info, ui::colBlue, "dois", "b");
  std::this_thread::sleep_for(60ms);  // 3 s after the second: still up
  auto view = ui->find(ui::kToastClass);
  ASSERT_TRUE(view.has_value());
  EXPECT_NE(textOp(view->list, "dois"), nullptr);
  EXPECT_TRUE(eventually([&] { return !ui->find(ui::kToastClass); }));
}

}  // namespace
}  // namespace tavelo::agente
