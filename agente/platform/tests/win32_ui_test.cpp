// The Windows window system with real windows: the model hears its events on the window's
// thread, the student's close request reaches it, and a blocking window's hooks go with it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "agente/platform/image.h"
#include "agente/platform/platform.h"
#include "agente/platform/top_windows.h"
#include "agente/platform/win32/input_block_hooks.h"
#include "agente/platform/win32/win32_platform.h"

namespace tavelo::agente::win32 {
namespace {

using namespace std::chrono_literals;

constexpr int kTick = 7;
constexpr int kCloseCommand = 3;

// Records what it hears; ends on kCloseCommand and, when it may, on the close request.
class RecordingModel final : public ui::WindowModel {
 public:
  explicit RecordingModel(bool closable) : closable_(closable) {}

  void onCreate(ui::IWindowOps& ops) override { ops.setTimer(kTick, 20ms); }
  void paint(ui::Canvas& canvas, int width, int height) override {
    canvas.fillRect(0, 0, width, height, ui::colBg);
    canvas.iconBadge(width / 2, height / 2, 20, ui::colBadge, ui::colBlue, ui::glyph::lock, 16);
    canvas.drawText("Teste & texto", Rect{0, 0, width, 30}, canvas.fText(true, 14), ui::colText, ui::kCenter);
    ++paints;
  }
  void onTimer(ui::IWindowOps& ops, int id) override {
    if (id == kTick && ++ticks >= 3) ops.killTimer(kTick);
  }
  void onCommand(ui::IWindowOps& ops, int command) override {
    record(command);
    if (command == kCloseCommand) ops.destroy();
  }
  void onCloseRequest(ui::IWindowOps& ops) override {
    ++closeRequests;
    if (closable_) ops.destroy();
  }
  void onDestroy() override { destroyed = true; }

  std::vector<int> commands() {
    std::lock_guard lock(mu_);
    return commands_;
  }

  std::atomic<int> paints{0}, ticks{0}, closeRequests{0};
  std::atomic<bool> destroyed{false};

 private:
  void record(int command) {
    std::lock_guard lock(mu_);
    commands_.push_back(command);
  }
  bool closable_;
  std::mutex mu_;
  std::vector<int> commands_;
};

template <class Condition>
bool within(std::chrono::milliseconds limit, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class Win32Ui : public testing::Test {
 protected:
  ui::WindowSpec desc(const char* className) {
    ui::WindowSpec s;
    s.className = className;
    s.title = "Tavelo";
    s.rect = Rect{20, 20, 320, 220};
    return s;
  }
  std::optional<WindowFacts> listedClass(const std::string& className) {
    for (auto& w : p.windows.topLevel())
      if (w.className == className && w.pid == p.windows.ownPid()) return w;
    return std::nullopt;
  }

  std::unique_ptr<OwnedPlatform> owner = makeWin32Platform();
  Platform& p = owner->platform();
};

TEST_F(Win32Ui, ScreenGeometryIsConsistent) {
  EXPECT_GE(p.ui.uiScale(), 1.0);
  const Rect primary = p.ui.primaryScreen(), all = p.ui.virtualScreen(), work = p.ui.workArea();
  EXPECT_GT(primary.width(), 0);
  EXPECT_LE(all.left, primary.left);
  EXPECT_GE(all.right, primary.right);
  EXPECT_GT(work.height(), 0);
  EXPECT_LE(work.height(), primary.height());
}

TEST_F(Win32Ui, MeasuresWrappedTextTallerThanOneLine) {
  auto& m = p.ui.measurer();
  const ui::Font font{20, 400, ui::kTextFace};
  EXPECT_EQ(m.height("", 200, font, ui::kWordBreak), 0);
  const int one = m.height("palavra", 400, font, ui::kWordBreak);
  EXPECT_GT(one, 0);
  const int many = m.height("varias palavras que nao cabem numa linha estreita", 60, font, ui::kWordBreak);
  EXPECT_GT(many, 2 * one);
  EXPECT_GT(m.height("palavra", 400, ui::Font{40, 400, ui::kTextFace}, ui::kWordBreak), one) << "bigger font, taller";
}

TEST_F(Win32Ui, WindowRunsItsModelAndTakesCommandsInOrder) {
  auto model = std::make_shared<RecordingModel>(true);
  auto window = p.ui.open(desc("TaveloTesteModelo"), model);
  window->post(1);  // possibly before the window exists
  window->post(2);
  ASSERT_TRUE(window->waitReady(5s));
  EXPECT_TRUE(within(5s, [&] { return model->ticks >= 3; })) << "timers reach the model";
  EXPECT_TRUE(within(5s, [&] { return model->paints > 0; })) << "the window paints";
  auto facts = listedClass("TaveloTesteModelo");
  ASSERT_TRUE(facts);
  EXPECT_TRUE(facts->toolWindow) << "no taskbar button";
  window->post(kCloseCommand);
  EXPECT_TRUE(window->waitClosed(5s));
  EXPECT_EQ(model->commands(), (std::vector<int>{1, 2, kCloseCommand}));
  EXPECT_TRUE(model->destroyed);
  EXPECT_FALSE(listedClass("TaveloTesteModelo"));
}

TEST_F(Win32Ui, CloseRequestReachesTheModel) {
  auto model = std::make_shared<RecordingModel>(false);
  auto window = p.ui.open(desc("TaveloTesteTeimosa"), model);
  ASSERT_TRUE(window->waitReady(5s));
  auto facts = listedClass("TaveloTesteTeimosa");
  ASSERT_TRUE(facts);
  p.windows.requestClose(facts->id);
  EXPECT_TRUE(within(5s, [&] { return model->closeRequests == 1; }));
  EXPECT_FALSE(window->waitClosed(200ms)) << "a model that ignores the request keeps its window";
  window->post(kCloseCommand);
  EXPECT_TRUE(window->waitClosed(5s));
}

TEST_F(Win32Ui, BlockingWindowHooksGoWithIt) {
  ASSERT_EQ(InputBlockHooks::live(), 0);
  auto s = desc("TaveloTesteBloqueio");
  s.rect = p.ui.virtualScreen();
  s.blockInput = true;
  s.hideCursor = true;
  auto model = std::make_shared<RecordingModel>(true);
  auto window = p.ui.open(s, model);
  ASSERT_TRUE(window->waitReady(5s));
  EXPECT_EQ(InputBlockHooks::live(), 1);
  window->post(kCloseCommand);
  ASSERT_TRUE(window->waitClosed(5s));
  EXPECT_EQ(InputBlockHooks::live(), 0);
}

TEST_F(Win32Ui, TranslucentRoundedWindowWithoutFocusOpensHidden) {
  auto s = desc("TaveloTesteAviso");
  s.visible = false;
  s.noActivate = true;
  s.alpha = 200;
  s.regionRadius = 28;
  auto model = std::make_shared<RecordingModel>(true);
  auto window = p.ui.open(s, model);
  ASSERT_TRUE(window->waitReady(5s));
  auto facts = listedClass("TaveloTesteAviso");
  ASSERT_TRUE(facts);
  EXPECT_FALSE(facts->visible);
  window->post(kCloseCommand);
  EXPECT_TRUE(window->waitClosed(5s));
}

TEST_F(Win32Ui, DroppingTheSystemEndsItsWindows) {
  auto model = std::make_shared<RecordingModel>(false);
  auto window = p.ui.open(desc("TaveloTesteOrfa"), model);
  ASSERT_TRUE(window->waitReady(5s));
  window.reset();
  owner.reset();
  EXPECT_TRUE(model->destroyed);
}

}  // namespace
}  // namespace tavelo::agente::win32
