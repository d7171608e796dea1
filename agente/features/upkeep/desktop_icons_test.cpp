// The desktop-icons keeper on the stand-in, whose desktop flips "HideIcons" as Explorer does.
#include "agente/features/upkeep/desktop_icons.h"

#include <gtest/gtest.h>

#include "agente/features/help/desktop_shortcut.h"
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
