// The session's toast: its layout and its timer under real threads in the stand-in.
#include "agente/session/toast.h"

#include <gtest/gtest.h>

#include <atomic>

#include "agente/ui/tests/sim_ui_fixture.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(UiKit, ToastBadgeMovesUpWithABarAndTheFillNeedsSixPixels) {
  struct Case {
    int progress;
    int badgeCy;
    bool filled;
  } cases[] = {{-1, 52, false}, {0, 48, false}, {1, 48, false}, {50, 48, true}};
  for (const auto& c : cases) {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    ui::toastLayout(canvas, ui::ToastContent{ui::glyph::info, ui::colBlue, "t", "x", c.progress, false, {}});
    const auto& list = canvas.list();
    auto badge =
        std::find_if(list.begin(), list.end(), [](const auto& op) { return op.kind == ui::DrawOp::Kind::circle; });
    ASSERT_NE(badge, list.end());
    EXPECT_EQ((badge->box.top + badge->box.bottom) / 2, c.badgeCy) << c.progress;
    const auto fills = std::count_if(list.begin(), list.end(), [](const auto& op) {
      return op.kind == ui::DrawOp::Kind::roundRect && op.color == ui::colBlue;
    });
    EXPECT_EQ(fills, 1 + (c.filled ? 1 : 0)) << c.progress;  // the accent bar, and the fill when wide enough
  }
}

TEST_F(SimUiTest, ASecondToastRestartsTheTimer) {
  TaskRunner tasks;
  ui::Toast toast(*ui, tasks);
  toast.show(ui::glyph::info, ui::colBlue, "um", "a");
  std::this_thread::sleep_for(80ms);  // 4 s of the 5.5 at 50x
  toast.show(ui::glyph::info, ui::colBlue, "dois", "b");
  std::this_thread::sleep_for(60ms);  // 3 s after the second: still up
  auto view = ui->find(ui::kToastClass);
  ASSERT_TRUE(view.has_value());
  EXPECT_NE(textOp(view->list, "dois"), nullptr);
  EXPECT_TRUE(eventually([&] { return !ui->find(ui::kToastClass); }));
}

// A click's action runs on the helper's tasks, so the helper's end waits for it.
TEST_F(SimUiTest, AClickRunsTheActionOnTheHelpersTasks) {
  std::atomic<bool> finished{false};
  {
    TaskRunner tasks;
    ui::Toast toast(*ui, tasks);
    toast.set(ui::ToastContent{ui::glyph::download, ui::colBlue, "Arquivo recebido", "a.txt", -1, false, [&] {
                                 std::this_thread::sleep_for(100ms);
                                 finished = true;
                               }});
    ASSERT_TRUE(eventually([&] { return ui->find(ui::kToastClass).has_value(); }));
    auto view = *ui->find(ui::kToastClass);
    ui->click(view.rect.left + 10, view.rect.top + 10);
    EXPECT_TRUE(eventually([&] { return !ui->find(ui::kToastClass); }));
  }
  EXPECT_TRUE(finished) << "the runner's end waited for the action";
}

}  // namespace
}  // namespace tavelo::agente
