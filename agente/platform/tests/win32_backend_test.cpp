// What only the Windows backend has: text conversion at the boundary, command-line quoting,
// and the read-only facilities checked against what the system itself reports.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "agente/platform/accounts.h"
#include "agente/platform/audio.h"
#include "agente/platform/host.h"
#include "agente/platform/image.h"
#include "agente/platform/net.h"
#include "agente/platform/platform.h"
#include "agente/platform/screen.h"
#include "agente/platform/service_host.h"
#include "agente/platform/sessions.h"
#include "agente/platform/win32/adapter_record.h"
#include "agente/platform/win32/command_line.h"
#include "agente/platform/win32/foreground.h"
#include "agente/platform/win32/handle.h"
#include "agente/platform/win32/token_info.h"
#include "agente/platform/win32/wide.h"
#include "agente/platform/win32/win32_platform.h"
#include "agente/service/launcher.h"

namespace tavelo::agente::win32 {
namespace {

TEST(Win32Text, Utf8AndUtf16RoundTrip) {
  const std::string texts[] = {"", "ascii", "a\xC3\xA7\xC3\xA3o", "\xE2\x9C\x93", "\xF0\x9F\x98\x80 fora do BMP"};
  for (const auto& text : texts) EXPECT_EQ(toUtf8(toWide(text)), text);
  EXPECT_EQ(toWide("\xF0\x9F\x98\x80").size(), 2u) << "a surrogate pair";
  EXPECT_EQ(toUtf8(toWide("a\xFF" "b")), "a\xEF\xBF\xBD" "b") << "malformed input becomes U+FFFD";
}

TEST(Win32Text, OemOutputBecomesUtf8) {
  EXPECT_EQ(oemToUtf8(""), "");
  EXPECT_EQ(oemToUtf8("dir C:\\ ok\r\n"), "dir C:\\ ok\r\n");
  const UINT cp = GetOEMCP();
  if (cp != 437 && cp != 850 && cp != 860) GTEST_SKIP() << "OEM code page " << cp;
  EXPECT_EQ(oemToUtf8("a\x87\x82"), "a\xC3\xA7\xC3\xA9") << "c cedilla and e acute in the console's code page";
}

TEST(Win32CommandLine, ArgumentsSurviveTheSystemSplitter) {
  const std::vector<std::wstring> args = {
      L"simple", L"two words", L"", L"a\"b", L"trailing\\", L"with space\\", L"\\\\server\\share\\",
      L"tab\there", L"end quote\"", L"x\\\"y", L"\\\\\"", L"a\u00e7\u00e3o"};
  std::wstring line = commandLine(L"C:\\Program Files\\x\\prog.exe", args);
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
  ASSERT_TRUE(argv);
  std::vector<std::wstring> parsed(argv + 1, argv + argc);
  std::wstring program = argv[0];
  LocalFree(argv);
  EXPECT_EQ(program, L"C:\\Program Files\\x\\prog.exe");
  EXPECT_EQ(parsed, args);
  EXPECT_EQ(quoteArgument(L"plain"), L"plain") << "nothing to quote stays as it is";
}

// The shell appends its parameter string to the program's name; an address handed to a browser
// must come back from that line as one argument, never as a switch.
TEST(Win32CommandLine, AnAddressGivenToAProgramStaysOneArgument) {
  const std::wstring addresses[] = {L"https://x.com --some-switch", L"https://x.com/\\\" --incognito",
                                    L"https://x.com/a b\\\\", L"https://x.com/?q=\"a\""};
  for (const auto& address : addresses) {
    const std::wstring line = L"chrome.exe " + argumentList({address});
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
    ASSERT_TRUE(argv);
    std::vector<std::wstring> parsed(argv, argv + argc);
    LocalFree(argv);
    EXPECT_EQ(parsed, (std::vector<std::wstring>{L"chrome.exe", address}));
  }
  EXPECT_EQ(argumentList({}), L"");
}

// The service starts the helper with one command line; the helper's own runtime splits it again.
TEST(Win32CommandLine, TheHelperGetsItsRoleAndSecretBack) {
  const std::string line = helperCommandLine(L"C:\\Program Files\\Orbela\\agente.exe", "00ff");
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(toWide(line).c_str(), &argc);
  ASSERT_TRUE(argv);
  std::vector<std::wstring> parsed(argv, argv + argc);
  LocalFree(argv);
  EXPECT_EQ(parsed, (std::vector<std::wstring>{L"C:\\Program Files\\Orbela\\agente.exe", L"-sessao", L"-secret", L"00ff"}));
}

TEST(Win32Foreground, OnlyACaptionlessProgramCoveringThePrimaryScreenIsFullScreen) {
  struct Case {
    const wchar_t* className;
    bool caption;
    Rect window;
    bool fullScreen;
  };
  const Case cases[] = {
      {L"MozillaWindowClass", false, {0, 0, 1920, 1080}, true},
      {L"Chrome_WidgetWin_1", false, {-8, -8, 1928, 1088}, true},  // a maximised frame overhangs
      {L"Chrome_WidgetWin_1", true, {-8, -8, 1928, 1088}, false},  // an ordinary maximised window
      {L"Chrome_WidgetWin_1", false, {0, 0, 1919, 1080}, false},
      {L"Chrome_WidgetWin_1", false, {1, 0, 1920, 1080}, false},
      {L"Progman", false, {0, 0, 1920, 1080}, false},
      {L"Shell_TrayWnd", false, {0, 0, 1920, 1080}, false},
      {L"OrbelaBloqueio", false, {0, 0, 1920, 1080}, false},
      {L"OrbelaQualquer", false, {0, 0, 1920, 1080}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(coversAsFullScreen(c.className, c.caption, c.window, 1920, 1080), c.fullScreen) << toUtf8(c.className);
}

class Win32Backend : public testing::Test {
 protected:
  std::unique_ptr<OwnedPlatform> owner = makeWin32Platform();
  Platform& p = owner->platform();
};

TEST_F(Win32Backend, HostDescribesThisProcess) {
  auto exe = p.host.executablePath();
  EXPECT_EQ(exe.filename(), "platform_win32_tests.exe");
  EXPECT_TRUE(std::filesystem::is_regular_file(exe));
  EXPECT_NE(p.host.computerName(), "");
  EXPECT_NE(p.host.env("PATH"), "");
  EXPECT_EQ(p.host.env("TAVELO_NAO_DEFINIDA_123"), "");
  ASSERT_TRUE(SetEnvironmentVariableW(L"TAVELO_TESTE", L"a\u00e7\u00e3o"));
  EXPECT_EQ(p.host.env("TAVELO_TESTE"), "a\xC3\xA7\xC3\xA3o");
  auto temp = p.host.knownFolder(KnownFolder::temp);
  ASSERT_TRUE(temp);
  EXPECT_TRUE(std::filesystem::is_directory(*temp));
  EXPECT_EQ(p.host.localChannelAddress(), "127.0.0.1:18765");
}

TEST_F(Win32Backend, AccountsDescribeTheRunningUser) {
  const std::string account = p.accounts.currentAccount();
  EXPECT_NE(account.find('\\'), std::string::npos) << account;
  EXPECT_EQ(p.accounts.currentUserSid().rfind("S-1-5-", 0), 0u) << p.accounts.currentUserSid();
  EXPECT_NE(p.accounts.administratorsGroupName(), "");
}

// The token helpers the service reads a session's user with, on this process's own token.
TEST_F(Win32Backend, ATokenNamesItsUserAndRights) {
  Handle token;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()));
  EXPECT_EQ(tokenUserSid(token.get()), p.accounts.currentUserSid());
  const std::string account = p.accounts.currentAccount();
  EXPECT_EQ(tokenUserName(token.get()), account.substr(account.rfind('\\') + 1));
  EXPECT_EQ(tokenHasAdministrators(token.get()), p.accounts.isAdminAccount());
  // Without the service's privilege no session's token can be read: nobody, never a guess.
  const SessionUser user = p.sessions.sessionUser(p.sessions.activeConsoleSession());
  EXPECT_EQ(user.sid, p.sessions.sessionUserSid(p.sessions.activeConsoleSession()));
  if (user.sid.empty()) {
    EXPECT_EQ(user.name, "");
  }
  EXPECT_EQ(p.sessions.sessionUser(ISessions::kNoSession).sid, "");
}

TEST_F(Win32Backend, AdaptersCarryDottedAddressesAndWholeMacs) {
  auto list = p.net.adapters();
  ASSERT_TRUE(list);
  for (const auto& a : *list) {
    EXPECT_NE(a.name, "");
    EXPECT_TRUE(a.mac.empty() || a.mac.size() == 6 || a.loopback) << a.name;
    EXPECT_NE(a.index, 0u) << a.name << ": a socket binds to the interface by its index";
    for (const auto& ip : a.ipv4) {
      unsigned b[4];
      char rest;
      EXPECT_EQ(std::sscanf(ip.c_str(), "%u.%u.%u.%u%c", &b[0], &b[1], &b[2], &b[3], &rest), 4) << ip;
    }
  }
}

// A tunnel's link address (4 bytes for IP-in-IP, 16 for IPv6-in-IPv6) is no MAC.
TEST(Win32AdapterRecord, OnlyASixByteLinkAddressIsAMac) {
  struct Case {
    ULONG length;
    std::size_t macBytes;
  };
  for (const Case c : {Case{6, 6}, Case{4, 0}, Case{8, 0}, Case{0, 0}}) {
    IP_ADAPTER_ADDRESSES record{};
    record.FriendlyName = const_cast<wchar_t*>(L"t\u00fanel");
    record.PhysicalAddressLength = c.length;
    for (ULONG i = 0; i < c.length; ++i) record.PhysicalAddress[i] = static_cast<BYTE>(0xA0 + i);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(0x0A000102);
    IP_ADAPTER_UNICAST_ADDRESS unicast{};
    unicast.Address = {reinterpret_cast<sockaddr*>(&in), sizeof in};
    record.FirstUnicastAddress = &unicast;
    const Adapter a = adapterFromRecord(record);
    EXPECT_EQ(a.mac.size(), c.macBytes) << c.length;
    if (c.macBytes) {
      EXPECT_EQ(a.mac.front(), 0xA0);
    }
    EXPECT_EQ(a.name, "t\xC3\xBAnel");
    EXPECT_EQ(a.ipv4, std::vector<std::string>{"10.0.1.2"});
  }
}

TEST_F(Win32Backend, ResolvesTheLocalNameAndMayConnectAnywhere) {
  const auto local = p.net.resolveIpv4("localhost");
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(local.front().rfind("127.", 0), 0u) << local.front();
  EXPECT_TRUE(p.net.mayConnect("10.1.2.3"));
}

TEST_F(Win32Backend, KnownFoldersResolveToExistingDirectories) {
  for (auto folder : {KnownFolder::downloads, KnownFolder::desktop, KnownFolder::startup, KnownFolder::roamingAppData,
                      KnownFolder::temp}) {
    auto path = p.host.knownFolder(folder);
    ASSERT_TRUE(path) << int(folder);
    EXPECT_TRUE(std::filesystem::is_directory(*path)) << path->string();
  }
  EXPECT_NE(p.host.knownFolder(KnownFolder::downloads), p.host.knownFolder(KnownFolder::desktop));
}

TEST_F(Win32Backend, PrimaryMonitorHasAnArea) {
  Rect r = p.screen.primaryMonitor();
  EXPECT_GT(r.width(), 0);
  EXPECT_GT(r.height(), 0);
}

// Under Wine there is usually no playback device: then every call names the missing device.
TEST_F(Win32Backend, AudioRoundTripsOrNamesTheMissingDevice) {
  auto before = p.audio.state();
  if (!before) {
    EXPECT_EQ(before.error().rfind("sem dispositivo de som padrao: ", 0), 0u) << before.error();
    EXPECT_EQ(p.audio.setMuted(true).rfind("sem dispositivo de som padrao: ", 0), 0u);
    return;
  }
  EXPECT_EQ(p.audio.setLevel(0.25), "");
  auto after = p.audio.state();
  ASSERT_TRUE(after) << after.error();
  EXPECT_NEAR(after->level, 0.25, 0.01);
  p.audio.setLevel(before->level);
}

TEST_F(Win32Backend, ATestRunIsNotAService) {
  EXPECT_FALSE(p.service.startedAsService());
}

}  // namespace
}  // namespace tavelo::agente::win32
