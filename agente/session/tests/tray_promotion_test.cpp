// The tray icon's promotion: the agent's key (by its executable's path, any letter case) is marked
// promoted; another program's is left alone.
#include <gtest/gtest.h>

#include "agente/platform/clock.h"
#include "agente/platform/registry.h"
#include "agente/platform/sim/sim_platform.h"
#include "agente/session/tray_promotion.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

// No waiting between the looks; counts them.
class InstantClock final : public IClock {
 public:
  std::chrono::system_clock::time_point now() override { return {}; }
  std::chrono::steady_clock::time_point steadyNow() override { return {}; }
  bool sleepOrStop(std::stop_token, std::chrono::milliseconds) override { return ++looks, true; }
  int looks = 0;
};

TEST(TrayPromotion, MarksOnlyTheAgentsOwnIcon) {
  struct Case {
    const char* path;
    bool promoted;
  } cases[] = {
      {"C:\\Program Files\\Orbela\\agente.exe", true},
      {"C:\\Tavelo\\BIN\\Agente.EXE", true},
      {"C:\\Outro\\agente.exe", false},
      {"C:\\Program Files\\Orbela\\outro.exe", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir dir;
    auto owned = sim::makeSimPlatform(dir.path() / "standin");
    IRegistry& registry = owned->platform().registry;
    const std::string key = std::string(kNotifyIconSettingsKey) + "\\123456";
    ASSERT_TRUE(registry.setString(Hive::currentUser, key, "ExecutablePath", c.path).ok);
    InstantClock clock;
    promoteTrayIcon(registry, clock, {});
    std::uint32_t promoted = 0;
    EXPECT_EQ(registry.getDword(Hive::currentUser, key, "IsPromoted", promoted).ok, c.promoted);
    if (c.promoted) EXPECT_EQ(promoted, 1u);
    EXPECT_EQ(clock.looks, c.promoted ? 1 : 20) << "the agent's key ends the looks; without it all 20 are made";
  }
  TempDir dir;  // no settings key at all: one look, then nothing more
  auto owned = sim::makeSimPlatform(dir.path() / "standin");
  InstantClock clock;
  promoteTrayIcon(owned->platform().registry, clock, {});
  EXPECT_EQ(clock.looks, 1);
}

}  // namespace
}  // namespace tavelo::agente
