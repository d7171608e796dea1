// The agent's one list of capabilities: every key a capability owns has one owner, and the
// warnings the service asks for by key speak the notebook's language.
#include <gtest/gtest.h>

#include "agente/features/activities/activities_texts.h"
#include "agente/features/features.h"
#include "agente/features/protections/protections.h"
#include "agente/features/protections/usb_texts.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/one_owner.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

struct Session {
  TempDir dir;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(dir.path() / "standin");
  TaskRunner tasks;
  Helper helper{owned->platform(), std::make_shared<ipc::Conn>(ipc::Socket{})};
  Toasts toasts{owned->platform().ui, tasks};
  Tray tray{helper, tasks};
  IncomingFiles incomingFiles{helper};
  ~Session() { tasks.stopAll(); }
};

TEST(Features, EveryToastKeyHasOneOwnerAndTheUsbWarningsFollowTheLanguage) {
  Session s;
  features::SessionContext context{s.helper, s.tasks, s.toasts, s.tray, s.incomingFiles};
  ASSERT_NO_THROW(features::registerSessionFeatures(context));
  EXPECT_THROW(s.toasts.onWarning("usb_released", [](const std::string&) { return ToastText{}; }), DuplicateOwner);

  const Language here = notebookLanguage(s.owned->platform());
  auto released = s.toasts.warningFor({"usb_released", "15"});
  ASSERT_TRUE(released);
  EXPECT_EQ(released->title, textOf(features::protections::texts::kUsbReleased, here));
  EXPECT_EQ(released->text, textWith(features::protections::texts::kUsbReleasedText, here, "15"));

  struct Case {
    Language language;
    const char* key;
    const char* title;
    const char* text;
  } cases[] = {
      {Language::spanish, "usb_released", "Memoria USB liberada",
       "Por 15 minutos. Si ya está conectado, retíralo y vuelve a conectarlo."},
      {Language::english, "usb_locked", "USB drive locked", "The unlocked time is over."},
      {Language::portuguese, "usb_locked", "Pen drive travado", "O tempo liberado terminou."},
  };
  for (const auto& c : cases) {
    Session other;
    features::protections::registerUsbWarnings(other.toasts, c.language);
    auto warning = other.toasts.warningFor({c.key, "15"});
    ASSERT_TRUE(warning) << c.key;
    EXPECT_EQ(warning->title, c.title);
    EXPECT_EQ(warning->text, c.text);
  }
}

// Each capability's texts in the notebook's three languages.
TEST(Features, EachLanguageHasItsOwnTextsAndFillsTheMinutes) {
  EXPECT_EQ(textOf(features::activities::texts::kIdentTitle, Language::spanish), "Identifícate");
  EXPECT_EQ(textOf(features::activities::texts::kNoConnection, Language::english), "No connection to the teacher");
  EXPECT_EQ(textWith(features::protections::texts::kUsbReleasedText, Language::portuguese, "15"),
            "Por 15 minutos. Se já estiver conectado, retire e coloque de novo.");
}

TEST(Features, TheServiceSideRegistersEachCommandOnce) {
  TempDir dir;
  auto owned = sim::makeSimPlatform(dir.path() / "standin");
  net::Runtime runtime{1, 1};
  AgentConfig cfg;
  cfg.server = "127.0.0.1:1";
  Service service(owned->platform(), runtime, cfg, false, dir.path());
  features::ServiceContext context{service, service.commands()};
  ASSERT_NO_THROW(features::registerServiceFeatures(context));
  EXPECT_THROW(service.commands().onCommand("exec", [](const proto::Msg&) {}), DuplicateOwner);
}

}  // namespace
}  // namespace tavelo::agente
