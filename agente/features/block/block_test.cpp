// The block: the service's record of it, the release of a block the console left behind, and
// the block screen.
#include <gtest/gtest.h>

#include "agente/features/block/block_screen.h"
#include "agente/features/block/block_service.h"
#include "agente/platform/image.h"
#include "agente/service/tests/service_fixture.h"
#include "agente/ui/tests/sim_ui_fixture.h"

namespace tavelo::agente {
namespace {

using namespace features::block;

TEST(BlockRecord, RemembersTheBlockForALaterHelper) {
  std::shared_ptr<BlockRecord> record;
  ServiceFixture f([&](features::ServiceContext& c) { record = registerBlockRecord(c); });
  f.service->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"block"})");
  EXPECT_TRUE(record->blocked());
  auto first = f.helper(f.service->secret());
  EXPECT_EQ(ServiceFixture::next(*first), R"(J{"t":"conn"})");
  EXPECT_EQ(ServiceFixture::next(*first), R"(J{"t":"cmd","c":"block"})");

  auto second = f.helper(f.service->secret());
  EXPECT_EQ(ServiceFixture::next(*second), R"(J{"t":"conn"})");
  EXPECT_EQ(ServiceFixture::next(*second), R"(J{"t":"cmd","c":"block"})");
  EXPECT_EQ(ServiceFixture::next(*first), "<none>") << "the older helper is cut off";

  ASSERT_FALSE(second->write(ipc::Kind::json, R"({"t":"state","b":false,"user":"ana"})"));
  for (int i = 0; i < 100 && record->blocked(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(record->blocked());
  f.service->dispatch(net::MessageKind::text, R"({"t":"cmd","c":"unblock"})");
  EXPECT_EQ(ServiceFixture::next(*second), R"(J{"t":"cmd","c":"unblock"})");
}

TEST(Guard, LiftsABlockOnlyAfterFiveMinutesWithoutTheConsole) {
  using std::chrono::steady_clock;
  const auto t0 = steady_clock::now();
  struct Case {
    bool connected;
    std::chrono::seconds sinceDisconnect, sinceBlock;
    bool lifted;
  };
  for (const Case& c : {Case{false, 299s, 400s, false}, Case{false, 301s, 400s, true}, Case{true, 400s, 400s, false},
                        Case{false, 3600s, 2s, false}, Case{false, 3600s, 301s, true}}) {
    BlockState s;
    const std::optional<steady_clock::time_point> awaySince;
    setBlocked(s, true, t0 - c.sinceBlock);
    EXPECT_EQ(blockOutlivedConsole(s, c.connected ? awaySince : t0 - c.sinceDisconnect, t0), c.lifted)
        << c.sinceDisconnect.count() << " " << c.sinceBlock.count();
  }
  BlockState idle;
  EXPECT_FALSE(blockOutlivedConsole(idle, t0 - 3600s, t0));
}

TEST(UiKit, BlockContentSitsOnThePrimaryMonitorWithAMonitorToItsLeft) {
  ui::Canvas canvas(ui::Scale{1.0}, measurer);
  const Rect virtualScreen{-1280, 0, 1920, 1080}, primary{0, 0, 1920, 1080};
  blockLayout(canvas, virtualScreen, primary);
  const auto* title = textOp(canvas.list(), "Tela bloqueada");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ((title->box.left + title->box.right) / 2, 1280 + 960);
  EXPECT_EQ(canvas.list().front().box.right, 3200);  // the background covers both monitors
}

TEST_F(SimUiTest, BlockSwallowsStudentInputAndUnblockRemovesIt) {
  BlockScreen block(*ui);
  std::vector<bool> seen;
  block.setObserver([&](bool b) { seen.push_back(b); });
  block.setBlocked(true);
  block.setBlocked(true);  // no second window, no second report
  EXPECT_FALSE(ui->pressKey(ui::kVkEscape));
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape, true));
  ui->requestClose(kBlockClass);  // Alt+F4
  EXPECT_TRUE(ui->find(kBlockClass).has_value());
  block.setBlocked(false);
  EXPECT_FALSE(ui->find(kBlockClass).has_value());
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape));
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SimUiTest, RacingBlockAndUnblockNeverLeaveTheScreenBlocked) {
  BlockScreen block(*ui);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { block.setBlocked(i % 2 == 0); });
  for (auto& t : threads) t.join();
  block.setBlocked(false);
  EXPECT_TRUE(eventually([&] { return !ui->find(kBlockClass); }));
  EXPECT_TRUE(ui->pressKey(ui::kVkEscape));
}

}  // namespace
}  // namespace tavelo::agente
