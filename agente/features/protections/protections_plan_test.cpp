// The planner and its executor on the stand-in: what the registry holds afterwards.
#include <gtest/gtest.h>

#include "agente/features/protections/protection_plan.h"
#include "agente/features/protections/protection_steps.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/files.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace tavelo::agente::features::protections;

namespace {

constexpr const char* kSid = "S-1-5-21-111-222-333-1001";

class ProtectionPlanTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path() / "standin");
  Platform& p = owned->platform();

  // As the engine does: the camera state applied last and the one in force now go in.
  std::vector<std::string> apply(PlanInput in) {
    in.cameraApplied = cameraApplied;
    in.cameraLockedNow = contains(locked(), "camera");
    Plan plan = planProtections(in);
    largeDownloads = plan.largeDownloads;
    cameraApplied = plan.camera.value_or(cameraApplied);
    return applySteps(plan.steps, {p.registry, p.processes, p.random});
  }
  Items locked() { return lockedNow(p.registry, largeDownloads); }
  bool userValue(const char* key, const char* name) {
    std::uint32_t v = 0;
    return p.registry.getDword(Hive::users, std::string(kSid) + "\\" + key, name, v).ok && v == 1;
  }
  std::vector<std::string> ruleDescriptions(std::uint32_t level) {
    const std::string paths = std::string(kCodeIdentifiers) + "\\" + std::to_string(level) + "\\Paths";
    std::vector<std::string> keys, out;
    p.registry.subkeys(Hive::localMachine, paths, keys);
    for (const auto& k : keys) {
      std::string d;
      p.registry.getString(Hive::localMachine, paths + "\\" + k, "Description", d);
      out.push_back(d);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }

  bool largeDownloads = false;
  bool cameraApplied = false;
};

Items without(Items items, std::string_view drop) {
  items.erase(std::remove(items.begin(), items.end(), drop), items.end());
  return items;
}

TEST(ProtectionItems, ListsAreTrimmedKnownOnceAndSorted) {
  EXPECT_EQ(parseItems(" Exec,CMD , usb,teclado,usb"), (Items{"cmd", "exec", "usb"}));
  EXPECT_EQ(parseItems("none"), Items{});
  EXPECT_EQ(parseItems(""), Items{});
  EXPECT_EQ(defaultItems().size(), 10u);
  EXPECT_FALSE(contains(defaultItems(), "powershell"));
}

TEST(ProtectionItems, OnlyOrdinaryUserSidsSelectAHive) {
  for (const char* good : {"S-1-5-21-1-2-3-1001", kSid}) EXPECT_TRUE(isUserSid(good)) << good;
  for (const char* bad : {"", "S-1-5-18", "S-1-5-21-", "S-1-5-21-1--2", "S-1-5-21-1-2\\..\\x", "S-1-5-21-1-2-"})
    EXPECT_FALSE(isUserSid(bad)) << bad;
}

// Items, releases and the user's hive -> what is locked afterwards, read back from the registry.
TEST_F(ProtectionPlanTest, Table) {
  struct Case {
    std::string name;
    PlanInput in;
    Items locked;
  };
  std::vector<Case> cases{
      {"defaults", {.items = defaultItems()}, defaultItems()},
      {"general release keeps only the program rules", {.items = defaultItems(), .released = true}, {"exec"}},
      {"usb release lifts usb alone", {.items = defaultItems(), .usbReleased = true}, without(defaultItems(), "usb")},
      {"usb release with a general release", {.items = {"usb", "cmd"}, .released = true, .usbReleased = true}, {}},
      {"everything off", {}, {}},
  };
  for (auto item : kItemOrder) cases.push_back({"only " + std::string(item), {.items = {std::string(item)}}, {std::string(item)}});
  for (const auto& c : cases) {
    EXPECT_TRUE(apply(c.in).empty()) << c.name;
    Items expected;
    for (auto item : kItemOrder)  // the report lists them in table order
      if (contains(c.locked, item)) expected.emplace_back(item);
    EXPECT_EQ(locked(), expected) << c.name;
  }
}

TEST_F(ProtectionPlanTest, TheUsersHiveIsWrittenOnlyWithACheckedSid) {
  ASSERT_TRUE(p.registry.setDword(Hive::users, std::string(kSid) + "\\Volatile Environment", "x", 1).ok);
  apply({.items = {"config", "wallpaper"}});
  EXPECT_FALSE(userValue(kExplorerPolicies, "NoControlPanel"));

  apply({.items = {"config", "wallpaper"}, .userSid = kSid, .defaultWallpaper = "C:\\img0.jpg"});
  EXPECT_TRUE(userValue(kExplorerPolicies, "NoControlPanel"));
  EXPECT_TRUE(userValue(kSystemPolicies, "DisableRegistryTools"));
  EXPECT_TRUE(userValue(kActiveDesktop, "NoChangingWallPaper"));
  std::string wallpaper;
  p.registry.getString(Hive::users, std::string(kSid) + "\\" + kSystemPolicies, "Wallpaper", wallpaper);
  EXPECT_EQ(wallpaper, "C:\\img0.jpg");

  apply({.items = {}, .userSid = kSid});
  EXPECT_FALSE(userValue(kExplorerPolicies, "NoControlPanel"));
  EXPECT_TRUE(p.registry.getString(Hive::users, std::string(kSid) + "\\" + kSystemPolicies, "Wallpaper", wallpaper).notFound);
}

TEST_F(ProtectionPlanTest, RulesOfOthersSurviveEveryApplication) {
  const std::string theirs = std::string(kCodeIdentifiers) + "\\0\\Paths\\{admin}";
  ASSERT_TRUE(p.registry.setString(Hive::localMachine, theirs, "Description", "regra do tecnico").ok);
  apply({.items = {"cmd", "exec"}});
  EXPECT_EQ(ruleDescriptions(kDisallowed), (std::vector<std::string>{kExecRules, kCmdRules, "regra do tecnico"}));
  EXPECT_EQ(ruleDescriptions(kUnrestricted), (std::vector<std::string>{"Atalhos liberados"}));
  std::vector<std::string> keys;
  p.registry.subkeys(Hive::localMachine, std::string(kCodeIdentifiers) + "\\0\\Paths", keys);
  EXPECT_EQ(keys.size(), 1u + 7u + 2u);

  apply({.items = {"cmd"}});  // re-applying replaces ours instead of piling up
  p.registry.subkeys(Hive::localMachine, std::string(kCodeIdentifiers) + "\\0\\Paths", keys);
  EXPECT_EQ(keys.size(), 1u + 2u);

  apply({});
  EXPECT_EQ(ruleDescriptions(kDisallowed), (std::vector<std::string>{"regra do tecnico"}));
  EXPECT_TRUE(ruleDescriptions(kUnrestricted).empty());
}

TEST_F(ProtectionPlanTest, EverythingOffRemovesLeftoversOfAnEarlierApplication) {
  apply({.items = defaultItems(), .userSid = kSid});
  apply({});
  EXPECT_TRUE(locked().empty());
  std::vector<std::string> keys;
  EXPECT_TRUE(p.registry.subkeys(Hive::localMachine, kCodeIdentifiers, keys).notFound);
}

TEST_F(ProtectionPlanTest, TheCameraScriptRunsOnlyOnAChange) {
  EXPECT_TRUE(planProtections({.items = {"camera"}}).camera.value_or(false));
  EXPECT_FALSE(planProtections({.items = {"camera"}, .cameraApplied = true, .cameraLockedNow = true}).camera);
  EXPECT_EQ(planProtections({.items = {}, .cameraApplied = true, .cameraLockedNow = true}).camera, false);
  EXPECT_EQ(planProtections({.items = {}, .cameraApplied = false, .cameraLockedNow = true}).camera, false)
      << "the value in force counts too";
}

TEST_F(ProtectionPlanTest, FailuresAreCollectedOncePerItem) {
  ASSERT_FALSE(writeFileAtomic(tmp.path() / "standin" / "registry.json", "{oops", kModePublic));
  auto failures = apply({.items = defaultItems()});
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.front().rfind("store: ", 0), 0u) << failures.front();
  std::set<std::string> labels;
  for (const auto& f : failures) EXPECT_TRUE(labels.insert(f.substr(0, f.find(':'))).second) << f;
  EXPECT_TRUE(labels.count("usb"));
}

TEST_F(ProtectionPlanTest, TheOlderToolsPiecesGoWhereTheyExist) {
  // The shortcut under %ProgramData% (here a temporary folder), named as the step names it.
  const std::string programData = tmp.path().string();
  const auto steps = legacyCleanup({.programData = programData});
  const auto shortcut = std::find_if(steps.begin(), steps.end(), [&](const Step& s) {
    return s.op == Step::Op::removeFile && s.text.rfind(programData, 0) == 0;
  });
  ASSERT_NE(shortcut, steps.end());
  ASSERT_FALSE(writeFileAtomic(shortcut->text, "atalho", kModePublic));
  EXPECT_TRUE(applySteps(steps, {p.registry, p.processes, p.random}).empty());
  EXPECT_FALSE(std::filesystem::exists(shortcut->text));
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.program.ends_with("schtasks.exe"); }), 2);
}

TEST(ProtectionShell, SignatureFollowsTheActiveItemsButNeverUsb) {
  EXPECT_EQ(shellSignature({.items = {"usb", "config", "exec"}}), "config,exec");
  EXPECT_EQ(shellSignature({.items = {"usb", "config", "exec"}, .released = true}), "exec");
}

}  // namespace
