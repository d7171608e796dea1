// The console's Windows system touches, run under Wine in a prefix of the tests' own.
#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>

#include "base/file_names.h"
#include "professor/app/addresses.h"
#include "professor/app/console_os.h"
#include "professor/app/shell_link_win32.h"

using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

fs::path knownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  fs::path out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) out = path;
  CoTaskMemFree(path);
  return out;
}

// The shortcut's window state as the file holds it: a 32-bit field at byte 60 of its header.
int showCommandInFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[64] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return -1;
  return header[60] | header[61] << 8 | header[62] << 16 | header[63] << 24;
}

TEST(WindowsShortcuts, ReplaceTheOldOnesInStartupAndOnTheDesktop) {
  auto os = makeConsoleOs();
  ComScope com;
  const fs::path folders[] = {knownFolder(FOLDERID_Startup), knownFolder(FOLDERID_Desktop)};
  const Shortcut old{.target = L"C:\\Orbela\\professor.exe", .description = L"Orbela"};
  for (const fs::path& folder : folders) {
    ASSERT_FALSE(folder.empty());
    fs::create_directories(folder);
    ASSERT_EQ(saveShellLink(folder / L"Orbela.lnk", old), "");
  }
  // A blank and an accent in the path, as in a teacher's own folder ("João").
  const fs::path exe = L"C:\\Users\\Jo\u00e3o\\Tavelo Sala\\professor.exe";
  // Twice: a later -instalar replaces the shortcuts it made before.
  ASSERT_EQ(os->installShortcuts(tavelo::utf8Of(exe)), "");
  ASSERT_EQ(os->installShortcuts(tavelo::utf8Of(exe)), "");
  for (const fs::path& folder : folders) {
    EXPECT_FALSE(fs::exists(folder / L"Orbela.lnk")) << folder;
    auto link = loadShellLink(folder / L"Tavelo.lnk");
    ASSERT_TRUE(link) << folder;
    EXPECT_EQ(link->target, exe.wstring());
    EXPECT_EQ(link->arguments, L"-abrir");
    EXPECT_EQ(link->workingFolder, exe.parent_path().wstring());
    EXPECT_EQ(link->description, L"Tavelo");
    // (Wine's link object reads this field back as "normal" whatever the file says.)
    EXPECT_EQ(showCommandInFile(folder / L"Tavelo.lnk"), SW_SHOWMINNOACTIVE);
    fs::remove(folder / L"Tavelo.lnk");
  }
}

TEST(WindowsShortcuts, AFolderThatCannotTakeTheFileIsReported) {
  ComScope com;
  const fs::path missing = fs::temp_directory_path() / L"tavelo-sem-pasta" / L"nada" / L"Tavelo.lnk";
  EXPECT_NE(saveShellLink(missing, Shortcut{.target = L"C:\\x.exe"}), "");
  EXPECT_FALSE(loadShellLink(missing));
}

TEST(WindowsConsoleOs, DesktopIsTheKnownFolder) {
  auto os = makeConsoleOs();
  EXPECT_EQ(os->desktopFolder(), knownFolder(FOLDERID_Desktop));
  EXPECT_TRUE(fs::is_directory(os->desktopFolder()));
}

TEST(WindowsConsoleOs, AdaptersCarryTheLoopbackAndTheMachinesAddresses) {
  auto os = makeConsoleOs();
  EXPECT_FALSE(os->hostName().empty());
  // Wine serves the adapter list from a driver that a fresh Wine server may still be loading: on
  // a loaded machine the first answer was seen to be a failure there.
  auto adapters = os->adapters();
  for (int attempt = 0; attempt < 50 && !adapters; ++attempt) {
    Sleep(200);
    adapters = os->adapters();
  }
  ASSERT_TRUE(adapters);
  auto loopback = std::find_if(adapters->begin(), adapters->end(), [](const NetAdapter& a) { return a.loopback; });
  ASSERT_NE(loopback, adapters->end());
  std::vector<std::string> texts;
  for (const IpAddress& ip : allAddresses(*os)) texts.push_back(ip.text());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "127.0.0.1"), texts.end());
  // Whatever the machine has: the notebooks' addresses are private IPv4 ones, never loopback.
  for (const std::string& ip : privateAddresses(*os)) EXPECT_NE(ip.rfind("127.", 0), 0u) << ip;
  for (const ActiveAdapter& a : os->activeAdapters()) {
    EXPECT_FALSE(a.ip.empty());
    EXPECT_FALSE(a.wired && a.wireless);
  }
}

TEST(WindowsConsoleOs, DescribesTheWindowsVersionFromTheRegistry) {
  const std::string text = makeConsoleOs()->systemDescription();
  EXPECT_NE(text.find("Windows "), std::string::npos) << text;
  EXPECT_NE(text.find(" build "), std::string::npos) << text;
}

}  // namespace
