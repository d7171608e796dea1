// The help request on the local channel.
#include "agente/features/help/help.h"
#include "agente/features/help/desktop_shortcut.h"
#include "agente/features/help/help_request.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "agente/platform/sim/sim_platform.h"
#include "agente/service/tests/service_fixture.h"
#include "base/files.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

TEST(HelpRequest, TellsWhetherTheTeacherWasReached) {
  ServiceFixture f(features::help::registerService);
  auto request = f.client();
  ASSERT_FALSE(request->write(ipc::Kind::help, ""));
  EXPECT_EQ(ServiceFixture::next(*request), R"(J{"t":"help"})") << "no console: not delivered (b absent)";
}

// The student started it from a shortcut: what they see is the toast, not a line on a console.
TEST(HelpRequest, ShowsTheOutcomeAsAToast) {
  ServiceFixture f(features::help::registerService);
  EXPECT_EQ(features::help::runHelpRequest(f.owned->platform()), 1) << "no console: not delivered";
  const std::string journal = f.journal();
  EXPECT_NE(journal.find(R"("mostrada")"), std::string::npos) << journal;
  EXPECT_NE(journal.find("avisar o professor"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Levante a m"), std::string::npos) << journal;
}

TEST(DesktopShortcut, MadeOnlyWhereNeitherDesktopHasIt) {
  struct Case {
    const char* name;
    bool onPublic, onUser, made;
  } cases[] = {
      {"on neither desktop: made on the student's", false, false, true},
      {"already on the public desktop", true, false, false},
      {"already on the student's desktop: left as it is", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto desktop = dir.path() / "Desktop", shared = dir.path() / "Public";
    std::filesystem::create_directories(desktop);
    std::filesystem::create_directories(shared / "Desktop");
    auto owned = sim::makeSimPlatform(dir.path() / "standin");
    ASSERT_FALSE(writeFileAtomic(dir.path() / "standin" / "host.json",
                                 R"({"knownFolders":{"desktop":")" + desktop.string() + R"("}})", 0600));
    ::setenv("PUBLIC", shared.c_str(), 1);
    if (c.onPublic) ASSERT_FALSE(writeFileAtomic(shared / "Desktop" / features::help::kShortcutFile, "x", 0644));
    if (c.onUser) ASSERT_FALSE(writeFileAtomic(desktop / features::help::kShortcutFile, "old", 0644));
    features::help::ensureDesktopShortcut(owned->platform());
    ::unsetenv("PUBLIC");
    const std::string journal = readFile(dir.path() / "standin" / "journal.jsonl").value_or("");
    EXPECT_EQ(journal.find(R"("kind":"atalho")") != std::string::npos, c.made) << journal;
    const std::string written = readFile(desktop / features::help::kShortcutFile).value_or("");
    if (c.made) {
      EXPECT_NE(written.find(R"("args":"-ajuda","description":"Pedir ajuda ao professor")"), std::string::npos) << written;
      EXPECT_NE(written.find(R"(shell32.dll","iconIndex":23)"), std::string::npos) << written;
    }
    if (c.onUser) EXPECT_EQ(written, "old");
    EXPECT_EQ(std::filesystem::exists(desktop / features::help::kShortcutFile), c.made || c.onUser) << "no second shortcut";
  }
}

}  // namespace
}  // namespace tavelo::agente
