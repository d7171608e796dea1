// The desktop-icons keeper on the stand-in, whose desktop flips "HideIcons" as Explorer does, and
// the upkeep loops' timing on a clock that answers at once.
#include "agente/features/upkeep/desktop_icons.h"

#include <gtest/gtest.h>

#include "agente/features/help/desktop_shortcut.h"
#include "agente/features/upkeep/periodic.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/files.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace tavelo::agente::features::upkeep;

namespace {

constexpr const char* kAdvanced = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";

class DesktopIconsTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path());
  Platform& p = owned->platform();
  std::filesystem::path desktop = tmp.path() / "pastas" / "desktop";

  DesktopIconsTest() { std::filesystem::create_directories(desktop); }
  std::size_t toggles() {
    const std::string journal = readFile(tmp.path() / "journal.jsonl").value_or("");
    std::size_t n = 0;
    for (auto at = journal.find("\"iconesDesktop\""); at != std::string::npos; at = journal.find("\"iconesDesktop\"", at + 1)) ++n;
    return n;
  }
};

// The user's setting before -> whether the keeper flips the desktop's switch; the next round
// finds them shown and leaves them.
TEST_F(DesktopIconsTest, HiddenIconsAreShownOnceAndShownOnesLeftAlone) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> hideIcons;
    std::size_t toggles;
  };
  for (const Case& c : {Case{"hidden", 1u, 1}, Case{"shown", 0u, 0}, Case{"never set", std::nullopt, 0}}) {
    p.registry.deleteValue(Hive::currentUser, kAdvanced, "HideIcons");
    if (c.hideIcons) ASSERT_TRUE(p.registry.setDword(Hive::currentUser, kAdvanced, "HideIcons", *c.hideIcons).ok);
    const std::size_t before = toggles();
    keepDesktopIcons(p);
    keepDesktopIcons(p);
    EXPECT_EQ(toggles() - before, c.toggles) << c.name;
    EXPECT_FALSE(desktopIconsHidden(p.registry)) << c.name;
  }
}

TEST_F(DesktopIconsTest, AMissingHelpShortcutIsPutBack) {
  const auto shortcut = desktop / features::help::kShortcutFile;
  keepDesktopIcons(p);
  ASSERT_TRUE(std::filesystem::exists(shortcut));
  std::filesystem::remove(shortcut);
  keepDesktopIcons(p);
  EXPECT_TRUE(std::filesystem::exists(shortcut));
}

}  // namespace

namespace {

// Answers every pause at once, records how long each was asked to be, and says "stopped" at the
// given one.
class CountingClock final : public IClock {
 public:
  explicit CountingClock(std::size_t stopAt) : stopAt_(stopAt) {}
  std::chrono::system_clock::time_point now() override { return std::chrono::system_clock::now(); }
  std::chrono::steady_clock::time_point steadyNow() override { return std::chrono::steady_clock::now(); }
  bool sleepOrStop(std::stop_token, std::chrono::milliseconds pause) override {
    pauses.push_back(pause);
    return pauses.size() < stopAt_;
  }
  std::vector<std::chrono::milliseconds> pauses;

 private:
  std::size_t stopAt_;
};

TEST(UpkeepLoop, FirstPauseThenAPassEveryPeriodUntilStopped) {
  using std::chrono::milliseconds;
  for (const std::size_t stopAt : {1u, 4u}) {
    CountingClock clock(stopAt);
    int passes = 0;
    every(clock, {}, kDesktopIconsDelay, kDesktopIconsPeriod, [&] { ++passes; });
    EXPECT_EQ(passes, static_cast<int>(stopAt) - 1) << "no pass once stopped";
    ASSERT_EQ(clock.pauses.size(), stopAt);
    EXPECT_EQ(clock.pauses.front(), milliseconds(15000));
    for (std::size_t i = 1; i < stopAt; ++i) EXPECT_EQ(clock.pauses[i], milliseconds(60000));
  }
}

}  // namespace
