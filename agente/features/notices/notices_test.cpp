// The teacher's notice: its layout, and the window under real threads in the stand-in.
#include <gtest/gtest.h>

#include <atomic>

#include "agente/features/notices/notice.h"
#include "agente/ui/tests/sim_ui_fixture.h"

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;
using namespace features::notices;

TEST(UiKit, NoticeSwitchesToTheSmallerFontForLongTexts) {
  struct Case {
    std::size_t length;
    int height;
  } cases[] = {{320, 30}, {321, 22}};
  for (const auto& c : cases) {
    ui::Canvas canvas(ui::Scale{1.0}, measurer);
    const std::string text(c.length, 'a');
    noticeLayout(canvas, NoticeView{text, false, 0, false}, 1920, 1080);
    ASSERT_NE(textOp(canvas.list(), text), nullptr);
    EXPECT_EQ(textOp(canvas.list(), text)->font.h, c.height);
  }
}

TEST_F(SimUiTest, CountdownRunsOutAndIgnoresKeys) {
  TaskRunner tasks;
  Notices notices(*ui, tasks);
  std::thread keys([&] {
    eventually([&] { return ui->find(kNoticeClass).has_value(); });
    for (int vk : {ui::kVkEscape, ui::kVkReturn, ui::kVkSpace}) ui->pressKey(vk);
  });
  EXPECT_FALSE(notices.countdownCancel("Fim da aula", 3));  // 3 s at 50x: 60 ms
  keys.join();
}

TEST_F(SimUiTest, CountdownCancelledByTheButton) {
  TaskRunner tasks;
  Notices notices(*ui, tasks);
  std::thread student([&] {
    // Found once painted: a window that exists but has not drawn yet has no button to click.
    ASSERT_TRUE(eventually([&] {
      auto v = ui->find(kNoticeClass);
      return v && textOp(v->list, "Cancelar");
    }));
    auto view = *ui->find(kNoticeClass);
    const auto* button = textOp(view.list, "Cancelar");
    ASSERT_NE(button, nullptr);
    ui->click((button->box.left + button->box.right) / 2, (button->box.top + button->box.bottom) / 2);
  });
  EXPECT_TRUE(notices.countdownCancel("Fim da aula", 300));
  student.join();
}

TEST_F(SimUiTest, PlainNoticeClosesOnEscAndANewOneReplacesIt) {
  TaskRunner tasks;
  Notices notices(*ui, tasks);
  notices.show("primeiro");
  ASSERT_TRUE(eventually([&] {
    auto v = ui->find(kNoticeClass);
    return v && textOp(v->list, "primeiro");
  }));
  notices.show("segundo");
  ASSERT_TRUE(eventually([&] {
    auto v = ui->find(kNoticeClass);
    return v && textOp(v->list, "segundo");
  }));
  const auto windows = ui->windows();
  EXPECT_EQ(
      std::count_if(windows.begin(), windows.end(), [](const auto& v) { return v.desc.className == kNoticeClass; }),
      1);
  ui->pressKey(ui::kVkEscape);
  EXPECT_TRUE(eventually([&] { return !ui->find(kNoticeClass); }));
}

// A notice belongs to the helper's tasks: their stop closes it, and none outlives them.
TEST_F(SimUiTest, TheHelpersEndClosesAPlainNoticeAndACountdown) {
  const auto start = std::chrono::steady_clock::now();
  {
    TaskRunner tasks;
    Notices notices(*ui, tasks);
    notices.show("fica um minuto");
    ASSERT_TRUE(eventually([&] { return ui->find(kNoticeClass).has_value(); }));
    std::atomic<bool> cancelled{true};
    tasks.start([&](std::stop_token stop) { cancelled = notices.countdownCancel("Fim da aula", 300, stop); });
    ASSERT_TRUE(eventually([&] {
      auto v = ui->find(kNoticeClass);
      return v && textOp(v->list, "Cancelar");
    }));
    tasks.stopAll();
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(ui->find(kNoticeClass).has_value());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

}  // namespace
}  // namespace tavelo::agente
