// What only the stand-in does: input files re-read on use with their defaults, the journal of
// side effects, and the things it refuses to do.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <thread>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "agente/platform/accounts.h"
#include "agente/platform/audio.h"
#include "agente/platform/host.h"
#include "agente/platform/image.h"
#include "agente/platform/net.h"
#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "agente/platform/registry.h"
#include "agente/platform/screen.h"
#include "agente/platform/sessions.h"
#include "agente/platform/shell.h"
#include "agente/platform/sim/secret_mask.h"
#include "agente/platform/sim/sim_platform.h"
#include "agente/platform/tests/test_dir.h"
#include "base/files.h"
#include "base/json.h"

namespace tavelo::agente::sim {
namespace {

using json::Json;

class SimBackend : public testing::Test {
 protected:
  Platform& p() { return owner->platform(); }

  void put(const std::string& name, const std::string& text) {
    ASSERT_FALSE(writeFileAtomic(state / name, text, kModePublic));
  }

  std::vector<Json> journal() {
    std::vector<Json> lines;
    std::ifstream in(state / "journal.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto value = json::parse(line);
      EXPECT_TRUE(value) << "not JSON: " << line;
      if (value) lines.push_back(*value);
    }
    return lines;
  }

  std::vector<Json> journalOf(const std::string& kind) {
    std::vector<Json> out;
    for (auto& line : journal())
      if (line["kind"] == kind) out.push_back(line);
    return out;
  }

  TestDir dir;
  std::filesystem::path state = dir.path() / "standin";
  std::unique_ptr<OwnedPlatform> owner = makeSimPlatform(state);
};

TEST_F(SimBackend, ToolRunsAreJournaledButNeverExecuted) {
  const auto marker = dir.path() / "ran";
  RunSpec job;
  job.program = "/bin/sh";
  job.args = {"-c", "touch '" + marker.string() + "'"};
  auto r = p().processes.run(job);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(marker));

  job.wait = false;
  EXPECT_EQ(p().processes.run(job).exitCode, -1) << "an unwaited run has no status";

  auto runs = journalOf("run");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["program"], "/bin/sh");
  EXPECT_EQ(runs[0]["args"], Json::array({"-c", "touch '" + marker.string() + "'"}));
  EXPECT_EQ(runs[0]["wait"], true);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(runs[0]["t"].is_number_integer());
  EXPECT_NEAR(double(runs[0]["t"].get<std::int64_t>()), double(now), 60000.0);
}

TEST_F(SimBackend, RawCommandLinesRunAndAreJournaled) {
  RunSpec job;
  job.program = "cmd.exe";
  job.rawCommandLine = "echo ok";
  job.captureOutput = true;
  EXPECT_EQ(p().processes.run(job).output, "ok\n");
  auto execs = journalOf("exec");
  ASSERT_EQ(execs.size(), 1u);
  EXPECT_EQ(execs[0]["commandLine"], "echo ok");
}

TEST_F(SimBackend, TheSessionSecretOfAHelperStartIsJournaledMasked) {
  (void)p().sessions.startAsSessionUser(1, "\"C:\\agente.exe\" -sessao -secret 0123abcd -x");
  auto starts = journalOf("startAsSessionUser");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["commandLine"], "\"C:\\agente.exe\" -sessao -secret *** -x");
  EXPECT_EQ(maskSecretArgs({"-sessao", "-secret", "0123abcd"}), (std::vector<std::string>{"-sessao", "-secret", "***"}));
  EXPECT_EQ(maskSecretArgs({"-secret"}), std::vector<std::string>{"-secret"});
  EXPECT_EQ(maskSecretInCommandLine("a.exe -secret"), "a.exe -secret");
  EXPECT_EQ(maskSecretInCommandLine("a.exe -secret  s1 -secret s2"), "a.exe -secret  *** -secret ***");
}

TEST_F(SimBackend, UnwaitedRawCommandIsDetachedAndAnsweredAtOnce) {
  const auto marker = dir.path() / "late";
  RunSpec job;
  job.rawCommandLine = "sleep 0.3; touch '" + marker.string() + "'";
  job.wait = false;
  const auto start = std::chrono::steady_clock::now();
  auto r = p().processes.run(job);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, -1);
  for (int i = 0; i < 250 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the detached command did not run to its end";
}

TEST_F(SimBackend, HostReadsHostJsonOnEveryCall) {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  EXPECT_EQ(p().host.computerName(), name);
  EXPECT_EQ(p().host.localChannelAddress(), "127.0.0.1:18765");
  EXPECT_EQ(p().accounts.administratorsGroupName(), "Administradores");
  EXPECT_FALSE(p().accounts.isAdminAccount());
  EXPECT_EQ(p().accounts.currentAccount(), std::string(name) + "\\" + ::getpwuid(::geteuid())->pw_name);

  put("host.json", R"({"computerName": "LAB-07", "account": "ESCOLA\\aluno3", "sid": "S-1-5-21-9-9-9-1003",
                       "admin": true, "administratorsGroup": "Administrators", "localChannel": "127.0.0.5:19001"})");
  EXPECT_EQ(p().host.computerName(), "LAB-07");
  EXPECT_EQ(p().accounts.currentAccount(), "ESCOLA\\aluno3");
  EXPECT_EQ(p().accounts.currentUserSid(), "S-1-5-21-9-9-9-1003");
  EXPECT_TRUE(p().accounts.isAdminAccount());
  EXPECT_EQ(p().accounts.administratorsGroupName(), "Administrators");
  EXPECT_EQ(p().host.localChannelAddress(), "127.0.0.5:19001");
}

TEST_F(SimBackend, LocalChannelNeverLeavesLoopback) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1:19000", "127.0.0.1:19000"}, {"127.255.0.9:1", "127.255.0.9:1"},
      {"0.0.0.0:18765", "127.0.0.1:18765"},   {"10.0.0.1:18765", "127.0.0.1:18765"},
      {"127.0.0.1", "127.0.0.1:18765"},        {"127.0.0.1:70000", "127.0.0.1:18765"},
      {"127.0.0.1:0", "127.0.0.1:18765"},      {"127.0.0.1.5:80", "127.0.0.1:18765"},
      {"localhost:80", "127.0.0.1:18765"},     {"127.0.0.256:80", "127.0.0.1:18765"},
  };
  for (auto [configured, expected] : cases) {
    put("host.json", Json{{"localChannel", configured}}.dump());
    EXPECT_EQ(p().host.localChannelAddress(), expected) << configured;
  }
}

TEST_F(SimBackend, KnownFoldersExistAndFollowHostJson) {
  auto downloads = p().host.knownFolder(KnownFolder::downloads);
  ASSERT_TRUE(downloads);
  EXPECT_TRUE(std::filesystem::is_directory(*downloads));
  EXPECT_EQ(downloads->parent_path().parent_path(), state) << "defaults stay inside the state directory";
  EXPECT_NE(*downloads, *p().host.knownFolder(KnownFolder::desktop));

  const auto mine = dir.path() / "minha area";
  put("host.json", Json{{"knownFolders", {{"desktop", mine.string()}}}}.dump());
  EXPECT_EQ(p().host.knownFolder(KnownFolder::desktop), mine);
  EXPECT_TRUE(std::filesystem::is_directory(mine));
}

TEST_F(SimBackend, DamagedInputFallsBackToDefaultsAndIsLeftInPlace) {
  put("host.json", "{ not json");
  EXPECT_EQ(p().host.localChannelAddress(), "127.0.0.1:18765");
  EXPECT_EQ(readFile(state / "host.json"), "{ not json");
}

TEST_F(SimBackend, RegistryLivesInRegistryJsonAndJournalsChanges) {
  put("registry.json", R"({"HKLM": {"keys": {"SOFTWARE": {"keys": {"Escola": {"values": {
                            "Modo": {"type": "dword", "value": 2}, "Nome": {"type": "sz", "value": "Sala 4"},
                            "Torto": {"type": 5, "value": 1}}}}}}}})");
  std::uint32_t mode = 0;
  std::string nome;
  EXPECT_TRUE(p().registry.getDword(Hive::localMachine, "software\\escola", "modo", mode).ok);
  EXPECT_EQ(mode, 2u);
  EXPECT_TRUE(p().registry.getString(Hive::localMachine, "SOFTWARE\\Escola", "Nome", nome).ok);
  EXPECT_EQ(nome, "Sala 4");
  auto odd = p().registry.getDword(Hive::localMachine, "SOFTWARE\\Escola", "Torto", mode);
  EXPECT_FALSE(odd.ok || odd.notFound) << "a hand-written value of no known type is an error";

  ASSERT_TRUE(p().registry.setDword(Hive::currentUser, "Software\\Tavelo", "Trava", 1).ok);
  auto file = json::parse(*readFile(state / "registry.json"));
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["HKCU"]["keys"]["Software"]["keys"]["Tavelo"]["values"]["Trava"],
            (Json{{"type", "dword"}, {"value", 1}}));
  EXPECT_EQ((*file)["HKLM"]["keys"]["SOFTWARE"]["keys"]["Escola"]["values"]["Modo"]["value"], 2)
      << "other keys kept";

  ASSERT_TRUE(p().registry.deleteTree(Hive::currentUser, "Software\\Tavelo").ok);
  auto changes = journalOf("registry");
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0]["op"], "set");
  EXPECT_EQ(changes[0]["hive"], "HKCU");
  EXPECT_EQ(changes[0]["key"], "Software\\Tavelo");
  EXPECT_EQ(changes[0]["name"], "Trava");
  EXPECT_EQ(changes[0]["type"], "dword");
  EXPECT_EQ(changes[0]["value"], 1);
  EXPECT_EQ(changes[1]["op"], "deleteTree");
}

TEST_F(SimBackend, DamagedRegistryIsAnErrorAndIsNeverOverwritten) {
  put("registry.json", "[1, 2");
  std::uint32_t d = 0;
  auto read = p().registry.getDword(Hive::localMachine, "A", "b", d);
  EXPECT_FALSE(read.ok);
  EXPECT_FALSE(read.notFound);
  EXPECT_FALSE(p().registry.setDword(Hive::localMachine, "A", "b", 1).ok);
  EXPECT_EQ(readFile(state / "registry.json"), "[1, 2");
  EXPECT_TRUE(journalOf("registry").empty());
}

TEST_F(SimBackend, AdaptersDefaultToLoopbackAndFollowAdaptersJson) {
  auto list = p().net.adapters();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_TRUE((*list)[0].loopback);
  EXPECT_EQ((*list)[0].ipv4, std::vector<std::string>{"127.0.0.1"});

  put("adapters.json", R"([{"name": "Wi-Fi", "index": 12, "mac": "0A-1b-2C-3d-4E-5f", "up": true, "wireless": true,
                            "ipv4": ["127.0.0.2"], "gateways": ["127.0.0.3"]},
                           {"name": "Ethernet", "mac": "zz-00", "up": false}])");
  list = p().net.adapters();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].name, "Wi-Fi");
  EXPECT_EQ((*list)[0].index, 12u);
  EXPECT_EQ((*list)[0].mac, (std::vector<std::uint8_t>{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}));
  EXPECT_TRUE((*list)[0].up && (*list)[0].wireless && !(*list)[0].loopback);
  EXPECT_EQ((*list)[0].gateways, std::vector<std::string>{"127.0.0.3"});
  EXPECT_TRUE((*list)[1].mac.empty()) << "a malformed address is no address";
  EXPECT_FALSE((*list)[1].up);

  put("adapters.json", "null");
  EXPECT_FALSE(p().net.adapters()) << "null stands for a system that cannot list them";
}

TEST_F(SimBackend, SessionsFollowSessionJsonAndRefuseUserProcesses) {
  EXPECT_EQ(p().sessions.activeConsoleSession(), 1u);
  const std::pair<const char*, std::uint32_t> cases[] = {
      {R"({"session": 3})", 3u}, {R"({"session": -1})", ISessions::kNoSession}, {R"({"session": 0})", 0u}};
  for (auto [text, expected] : cases) {
    put("session.json", text);
    EXPECT_EQ(p().sessions.activeConsoleSession(), expected) << text;
  }

  put("session.json", R"({"session": 2, "sid": "S-1-5-21-7-7-7-1001", "user": "prof", "admin": true})");
  const SessionUser user = p().sessions.sessionUser(2);
  EXPECT_EQ(user.sid, "S-1-5-21-7-7-7-1001");
  EXPECT_EQ(user.name, "prof");
  EXPECT_TRUE(user.admin);
  EXPECT_EQ(p().sessions.sessionUserSid(2), user.sid);
  EXPECT_EQ(p().sessions.sessionUser(ISessions::kNoSession).sid, "");

  auto started = p().sessions.startAsSessionUser(3, "agente.exe -sessao");
  EXPECT_FALSE(started);
  EXPECT_EQ(started.error(), "sessoes de usuario nao existem no substituto");
  EXPECT_EQ(p().sessions.logoffSession(3), "");
  auto starts = journalOf("startAsSessionUser");
  auto logoffs = journalOf("logoff");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["commandLine"], "agente.exe -sessao");
  ASSERT_EQ(logoffs.size(), 1u);
  EXPECT_EQ(logoffs[0]["session"], 3);
}

TEST_F(SimBackend, ServiceModeDoesNotExist) {
  EXPECT_FALSE(p().service.startedAsService());
  bool ran = false;
  EXPECT_NE(p().service.runAsService("tavelo", [&](std::stop_token) { ran = true; }), "");
  EXPECT_FALSE(ran);
}

TEST_F(SimBackend, AudioChangesPersistAndAreJournaled) {
  auto s = p().audio.state();
  ASSERT_TRUE(s) << s.error();
  EXPECT_FALSE(s->muted);
  EXPECT_DOUBLE_EQ(s->level, 0.5);

  EXPECT_EQ(p().audio.setMuted(true), "");
  EXPECT_EQ(p().audio.setLevel(1.7), "") << "clamped, not refused";
  EXPECT_NE(p().audio.setLevel(std::nan("")), "");
  s = p().audio.state();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->muted);
  EXPECT_DOUBLE_EQ(s->level, 1.0);
  EXPECT_EQ(journalOf("audio").size(), 2u);

  put("audio.json", R"({"muted": false, "level": 0.25})");
  s = p().audio.state();
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->muted);
  EXPECT_DOUBLE_EQ(s->level, 0.25);

  put("audio.json", "{");
  s = p().audio.state();
  EXPECT_FALSE(s);
  EXPECT_NE(s.error(), "");
}

TEST_F(SimBackend, ScreenFollowsScreenJson) {
  Rect r = p().screen.primaryMonitor();
  EXPECT_EQ((std::array{r.left, r.top, r.width(), r.height()}), (std::array{0, 0, 1920, 1080}));
  put("screen.json", R"({"left": -1280, "top": 0, "width": 1280, "height": 800})");
  r = p().screen.primaryMonitor();
  EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}), (std::array{-1280, 0, 0, 800}));
  put("screen.json", R"({"width": 0})");
  EXPECT_EQ(p().screen.primaryMonitor().width(), 1920) << "an empty monitor is ignored";
}

TEST(SimStandinDir, EnvironmentOverridesTheDefault) {
  const char* saved = std::getenv("TAVELO_STANDIN");
  std::string keep = saved ? saved : "";
  ::unsetenv("TAVELO_STANDIN");
  EXPECT_EQ(standinDir("/dados/agente"), std::filesystem::path("/dados/agente/standin"));
  ::setenv("TAVELO_STANDIN", "/tmp/outro", 1);
  EXPECT_EQ(standinDir("/dados/agente"), std::filesystem::path("/tmp/outro"));
  if (saved) ::setenv("TAVELO_STANDIN", keep.c_str(), 1);
  else ::unsetenv("TAVELO_STANDIN");
}

}  // namespace
}  // namespace tavelo::agente::sim

namespace tavelo::agente::sim {
namespace {

// A 2x2 uncompressed 24-bit picture, stored bottom-up: red on the left, blue on the right.
std::string twoColourBmp() {
  auto le = [](std::uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xFF);
    return s;
  };
  const std::string row = std::string("\x00\x00\xFF", 3) + std::string("\xFF\x00\x00", 3) + std::string(2, '\0');
  std::string header = "BM" + le(54 + 16, 4) + le(0, 4) + le(54, 4);
  header += le(40, 4) + le(2, 4) + le(2, 4) + le(1, 2) + le(24, 2) + le(0, 4) + le(16, 4) + le(0, 4) + le(0, 4) +
            le(0, 4) + le(0, 4);
  return header + row + row;
}

TEST_F(SimBackend, TheWallpaperIsJournaledAndPaintedBehindTheScreen) {
  const auto picture = dir.path() / "papel.bmp";
  ASSERT_FALSE(writeFileAtomic(picture, twoColourBmp(), kModePublic));
  put("screen.json", R"({"width": 400, "height": 300})");
  const Rect area{0, 0, 400, 300};  // the picture is stretched over the whole screen
  auto before = p().screen.capture(area);
  ASSERT_TRUE(before) << before.error();

  EXPECT_EQ(p().shell.setWallpaper(picture.string()), "");
  ASSERT_EQ(journalOf("wallpaper").size(), 1u);
  EXPECT_EQ(journalOf("wallpaper")[0]["path"], picture.string());
  auto after = p().screen.capture(area);
  ASSERT_TRUE(after) << after.error();
  const std::uint8_t* left = after->pixel(50, 100);
  const std::uint8_t* right = after->pixel(350, 100);
  EXPECT_EQ((std::array{left[0], left[1], left[2]}), (std::array<std::uint8_t, 3>{0, 0, 255})) << "red, as BGR";
  EXPECT_EQ((std::array{right[0], right[1], right[2]}), (std::array<std::uint8_t, 3>{255, 0, 0})) << "blue";

  ASSERT_FALSE(writeFileAtomic(picture, "BM-not-a-picture", kModePublic));
  auto unreadable = p().screen.capture(area);
  ASSERT_TRUE(unreadable) << unreadable.error();
  // Above the taskbar, whose clock may have moved on.
  const auto above = [](const Image& img) { return std::vector<std::uint8_t>(img.bgra.begin(), img.bgra.begin() + 400 * 200 * 4); };
  EXPECT_EQ(above(*unreadable), above(*before)) << "a picture that cannot be read leaves the usual desktop";
}

}  // namespace
}  // namespace tavelo::agente::sim
