// The lock undo on the stand-in (what the registry and hosts file hold afterwards) and the
// large-download sweep on a temporary tree.
#include <gtest/gtest.h>

#include <fstream>

#include "agente/features/protections/protection_plan.h"
#include "agente/features/protections/protection_steps.h"
#include "agente/features/sites/policy_values.h"
#include "agente/features/sites/sites_enforcer.h"
#include "agente/features/sites/sites_plan.h"
#include "agente/features/upkeep/large_downloads.h"
#include "agente/features/upkeep/lock_undo.h"
#include "agente/features/upkeep/machine_upkeep.h"
#include "agente/features/upkeep/undo_plan.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/sim/sim_platform.h"
#include "base/files.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::agente;
using namespace tavelo::agente::features;
using namespace tavelo::agente::features::upkeep;
using protections::Items;

namespace fs = std::filesystem;

namespace {

constexpr const char* kAna = "S-1-5-21-111-222-333-1001";
constexpr const char* kBia = "S-1-5-21-111-222-333-1002";
constexpr const char* kForeignHosts = "10.0.0.9 intranet.escola\r\n";

// A stand-in notebook with its data folder.
struct Notebook {
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path() / "standin");
  Platform& p = owned->platform();
  fs::path data = tmp.path() / "dados";

  Notebook() { fs::create_directories(data); }

  // What the protections do when the teacher locks `items` with `sid` logged on.
  void lock(const Items& items, const char* sid) {
    protections::Plan plan = protections::planProtections({.items = items, .userSid = sid, .defaultWallpaper = "C:\\img0.jpg"});
    EXPECT_TRUE(protections::applySteps(plan.steps, {p.registry, p.processes, p.random}).empty());
  }
  Items locked() { return protections::lockedNow(p.registry, false); }
  bool userValue(const char* sid, const char* key, const char* name) {
    std::uint32_t v = 0;
    return p.registry.getDword(Hive::users, std::string(sid) + "\\" + key, name, v).ok;
  }
  bool userWallpaper(const char* sid) {
    std::string v;
    return p.registry.getString(Hive::users, std::string(sid) + "\\" + protections::kSystemPolicies, "Wallpaper", v).ok;
  }
  std::string hosts() { return p.host.readHostsFile().valueOr(""); }
  std::vector<std::string> values(const char* key) {
    std::vector<std::string> names;
    p.registry.valueNames(Hive::localMachine, key, names);
    return names;
  }
};

class LockUndoTest : public ::testing::Test, public Notebook {};

// State before -> what is left after the undo, read back from the registry and the hosts file;
// every case runs twice.
TEST(LockUndo, Table) {
  struct Case {
    std::string name;
    Items items;  // locked before in each profile
    std::vector<const char*> profiles;
    bool blockSites = false;
    Items left;
  };
  const Items everything(protections::kItemOrder.begin(), protections::kItemOrder.end());
  const std::vector<Case> cases{
      {"nothing locked", {}, {}, false, {}},
      {"every item locked, sites blocked", everything, {kAna}, true, {"usb"}},
      {"two profiles loaded", {"config", "wallpaper", "cmd"}, {kAna, kBia}, false, {}},
      {"usb alone stays", {"usb"}, {kAna}, false, {"usb"}},
  };
  for (const auto& c : cases) {
    Notebook n;
    ASSERT_EQ(n.p.host.writeHostsFile(kForeignHosts), "");
    for (const char* sid : c.profiles) n.lock(c.items, sid);
    if (c.blockSites) {
      ASSERT_EQ(sites::SitesEnforcer(n.p, n.data).receive("jogos.example"), "");
      ASSERT_NE(n.hosts(), kForeignHosts);
    }

    for (int run = 0; run < 2; ++run) EXPECT_TRUE(undoLocks(n.p, n.data).empty()) << c.name << " run " << run;

    EXPECT_EQ(n.locked(), c.left) << c.name;
    for (const char* sid : c.profiles) {
      EXPECT_FALSE(n.userValue(sid, protections::kExplorerPolicies, "NoControlPanel")) << c.name << sid;
      EXPECT_FALSE(n.userValue(sid, protections::kActiveDesktop, "NoChangingWallPaper")) << c.name << sid;
      EXPECT_FALSE(n.userWallpaper(sid)) << c.name << sid;
    }
    EXPECT_EQ(n.hosts(), kForeignHosts) << c.name;
    EXPECT_TRUE(n.values(sites::kChromeBlock).empty()) << c.name;
  }
}

TEST_F(LockUndoTest, WhatOtherAdministratorsMadeSurvives) {
  const std::string theirRule = std::string(protections::kCodeIdentifiers) + "\\0\\Paths\\{admin}";
  ASSERT_TRUE(p.registry.setString(Hive::localMachine, theirRule, "Description", "regra do tecnico").ok);
  ASSERT_TRUE(p.registry.setString(Hive::localMachine, sites::kChromeBlock, "1", "redes.example").ok);
  lock({"exec", "cmd"}, kAna);
  ASSERT_EQ(sites::SitesEnforcer(p, data).receive("jogos.example"), "");

  EXPECT_TRUE(undoLocks(p, data).empty());
  std::string description;
  EXPECT_TRUE(p.registry.getString(Hive::localMachine, theirRule, "Description", description).ok);
  EXPECT_TRUE(locked().empty());
  EXPECT_EQ(values(sites::kChromeBlock), (std::vector<std::string>{"1"}));
}

TEST_F(LockUndoTest, TheTeachersPictureStaysWhileItsFileIsThere) {
  lock({"wallpaper"}, kAna);
  ASSERT_FALSE(writeFileAtomic(data / "papel-de-parede.jpg", "jpeg", kModePublic));
  EXPECT_TRUE(undoLocks(p, data).empty());
  EXPECT_TRUE(userWallpaper(kAna));
  EXPECT_FALSE(userValue(kAna, protections::kActiveDesktop, "NoChangingWallPaper"));
}

TEST_F(LockUndoTest, FailuresAreCollectedAndTheRunGoesOn) {
  ASSERT_FALSE(writeFileAtomic(tmp.path() / "standin" / "registry.json", "{oops", kModePublic));
  const auto failures = undoLocks(p, data);
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures.front().rfind("store: ", 0), 0u) << failures.front();
  EXPECT_TRUE(std::any_of(failures.begin(), failures.end(), [](const std::string& f) { return f.starts_with("config: "); }));
}

TEST(UndoPlan, OrderLabelsAndOnlyUserHives) {
  const UndoPlan plan = planUndo({.userSids = {kAna, std::string(kAna) + "_Classes", "S-1-5-18", ".DEFAULT"}});
  std::vector<std::string> labels;
  for (const auto* part : {&plan.beforeSites, &plan.afterSites})
    for (const auto& s : *part)
      if (labels.empty() || labels.back() != s.label) labels.push_back(s.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"store", "lockscreen", "hotspot", "camera", "restricao de programas", "config",
                                              "wallpaper", std::string("config ") + kAna, std::string("wallpaper ") + kAna}));
  for (const auto* part : {&plan.beforeSites, &plan.afterSites})
    for (const auto& s : *part) {
      EXPECT_NE(s.op, protections::Step::Op::setDword) << s.label << " " << s.key << " " << s.name;
      EXPECT_EQ(s.key.find("RemovableStorageDevices"), std::string::npos) << s.label;
    }
}

// Touchpad values as the user left them -> what the keeper leaves; other hives are not touched.
TEST_F(LockUndoTest, TheTouchpadIsKeptOnInEveryLoadedProfile) {
  const std::string key = "\\Software\\Microsoft\\Windows\\CurrentVersion\\PrecisionTouchPad\\Status";
  const std::string classes = std::string(kAna) + "_Classes";
  ASSERT_TRUE(p.registry.setDword(Hive::users, kAna + key, "Enabled", 0).ok);
  ASSERT_TRUE(p.registry.setDword(Hive::users, kBia + key, "Enabled", 1).ok);
  ASSERT_TRUE(p.registry.setString(Hive::users, kBia + key, "LeaveOnWithMouse", "sim").ok);
  ASSERT_TRUE(p.registry.setDword(Hive::users, classes + "\\x", "y", 0).ok);

  applyTouchpad(p.registry);

  for (const char* sid : {kAna, kBia})
    for (const char* name : {"Enabled", "LeaveOnWithMouse"}) {
      std::uint32_t v = 0;
      EXPECT_TRUE(p.registry.getDword(Hive::users, sid + key, name, v).ok && v == 1) << sid << " " << name;
    }
  std::vector<std::string> keys;
  p.registry.subkeys(Hive::users, classes, keys);
  EXPECT_EQ(keys, std::vector<std::string>{"x"});
}

// ---- the large-download sweep ------------------------------------------------------------------

constexpr std::uintmax_t kMiB = 1048576;

class SweepTest : public ::testing::Test {
 protected:
  TempDir tmp;
  std::unique_ptr<OwnedPlatform> owned = sim::makeSimPlatform(tmp.path());  // its Users folder is the profiles'
  IHost& host = owned->platform().host;
  fs::path users = tmp.path() / "Users";
  fs::path outside = tmp.path() / "Sistema";

  // A sparse file of `bytes`: no disk space used whatever its size.
  fs::path sparse(const fs::path& file, std::uintmax_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file).close();
    fs::resize_file(file, bytes);
    return file;
  }
};

TEST_F(SweepTest, BigFilesGoOutsideTheExemptFoldersOnly) {
  struct Case {
    fs::path file;
    std::uintmax_t bytes;
    bool deleted;
  };
  const fs::path ana = users / "ana";
  const std::vector<Case> cases{
      {ana / "Downloads" / "filme.mp4", 120000000, true},
      {ana / "Downloads" / "exato.iso", 100 * kMiB, false},
      {ana / "Downloads" / "um-a-mais.iso", 100 * kMiB + 1, true},
      {ana / "Downloads" / "a" / "b" / "fundo.zip", 200 * kMiB, true},
      {ana / "Desktop" / "mesa.mkv", 101 * kMiB, true},
      {ana / "Documents" / "doc.bin", 101 * kMiB, true},
      {ana / "Videos" / "aula.mp4", 101 * kMiB, true},
      {ana / "OneDrive - Escola" / "Downloads" / "nuvem.bin", 101 * kMiB, true},
      {ana / "Music" / "fora-da-lista.flac", 101 * kMiB, false},
      {ana / "Downloads" / "Recebidos" / "do-professor.mp4", 200 * kMiB, false},
      {ana / "Desktop" / "Enviar ao professor" / "trabalho.mp4", 200 * kMiB, false},
      {ana / "Desktop" / "PASTA COMPARTILHADA" / "x" / "video.mp4", 200 * kMiB, false},
      {users / "Public" / "Downloads" / "publico.iso", 101 * kMiB, true},
  };
  for (const auto& c : cases) sparse(c.file, c.bytes);

  const auto deleted = sweepLargeDownloads(host, users);

  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.file), !c.deleted) << c.file;
  const auto film = std::find_if(deleted.begin(), deleted.end(), [](const auto& d) { return d.file.filename() == "filme.mp4"; });
  ASSERT_NE(film, deleted.end());
  EXPECT_EQ(film->bytes / kMiB, 114u);
  // Each deletion is journaled with its place among the profiles.
  const std::string journal = readFile(tmp.path() / "journal.jsonl").value_or("");
  std::size_t lines = 0;
  for (auto at = journal.find("\"apagado\""); at != std::string::npos; at = journal.find("\"apagado\"", at + 1)) ++lines;
  EXPECT_EQ(lines, deleted.size()) << journal;
  EXPECT_NE(journal.find(R"("kind":"apagado","path":"Users/ana/Downloads/filme.mp4","ok":true)"), std::string::npos) << journal;
}

TEST_F(SweepTest, LinksAreNeverFollowedNorDeleted) {
  const fs::path victim = sparse(outside / "pagefile.sys", 500 * kMiB);
  const fs::path victimDir = outside / "pasta";
  const fs::path inDir = sparse(victimDir / "dados.bin", 500 * kMiB);
  const fs::path downloads = users / "ana" / "Downloads";
  fs::create_directories(downloads);
  fs::create_symlink(victim, downloads / "atalho.bin");            // a link to a big file
  fs::create_directory_symlink(victimDir, downloads / "juncao");   // a link to a folder
  fs::create_directory_symlink(victimDir, users / "bia");          // a whole profile that is a link
  fs::create_directories(users / "caio");
  fs::create_directory_symlink(victimDir, users / "caio" / "Videos");  // a swept folder that is a link

  EXPECT_TRUE(sweepLargeDownloads(host, users).empty());
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(fs::exists(inDir));
  EXPECT_TRUE(fs::is_symlink(downloads / "atalho.bin"));
}

TEST_F(SweepTest, AProfileWithoutTheFoldersOrNoProfilesAtAllIsNoError) {
  fs::create_directories(users / "vazio");
  EXPECT_TRUE(sweepLargeDownloads(host, users).empty());
  EXPECT_TRUE(sweepLargeDownloads(host, tmp.path() / "nao-existe").empty());
}

}  // namespace
