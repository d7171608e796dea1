// Windows face of the console's system touches: adapters from GetAdaptersAddresses, the Desktop
// known folder, the Windows version from the registry, the browser through url.dll's protocol
// handler, the shared folder in explorer, and ".lnk" shortcuts through the shell's link object.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>

#include "agente/platform/win32/command_line.h"
#include "agente/platform/win32/wide.h"
#include "base/file_names.h"
#include "professor/app/adapters_win32.h"
#include "professor/app/console_os.h"
#include "professor/app/shell_link_win32.h"
#include "professor/app/windows_description.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

using agente::win32::toUtf8;
using agente::win32::toWide;

constexpr const wchar_t* kVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::wstring systemFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(folder, n) : L"C:\\Windows\\System32";
}

std::wstring windowsFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(folder, n) : L"C:\\Windows";
}

std::optional<fs::path> knownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::optional<fs::path> out;
  if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path && *path) out = fs::path(path);
  CoTaskMemFree(path);
  return out;
}

fs::path homeFolder() {
  const wchar_t* profile = _wgetenv(L"USERPROFILE");
  return profile && *profile ? fs::path(profile) : fs::path(L"C:\\");
}

// Starts a system program by its full path (never a same-named file in the current folder),
// not waiting for it; the handles go at once.
void startProgram(const std::wstring& program, std::wstring line, WORD show) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

// rundll32 hands url.dll the rest of its command line untouched, so only an address with no
// blank, quote or control character goes there: the panel's own addresses never have one.
bool plainAddress(const std::string& url) {
  for (unsigned char c : url)
    if (c <= ' ' || c == '"' || c == 0x7f) return false;
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string registryText(HKEY key, const wchar_t* name) {
  DWORD bytes = 0;
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS || bytes == 0) return {};
  std::wstring text(bytes / sizeof(wchar_t), L'\0');
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) != ERROR_SUCCESS) return {};
  text.resize(wcsnlen(text.c_str(), text.size()));
  return toUtf8(text);
}

// Old shortcuts go, new ones take their place: "Tavelo.lnk" starts the console minimised (its
// window is the sign that it runs) and opens the panel.
std::string placeShortcuts(const fs::path& folder, const fs::path& executable) {
  std::error_code ignored;
  fs::remove(folder / L"Orbela.lnk", ignored);  // shortcut of an earlier version
  fs::create_directories(folder, ignored);
  const Shortcut link{.target = executable.wstring(),
                       .arguments = L"-abrir",
                       .workingFolder = executable.parent_path().wstring(),
                       .description = L"Tavelo",
                       .showCommand = SW_SHOWMINNOACTIVE};
  const fs::path file = folder / L"Tavelo.lnk";
  std::string error = saveShellLink(file, link);
  return error.empty() ? error : toUtf8(file.wstring()) + ": " + error;
}

class WindowsConsoleOs : public ConsoleOs {
 public:
  std::string hostName() override {
    wchar_t name[256];
    DWORD size = static_cast<DWORD>(std::size(name));
    if (!GetComputerNameExW(ComputerNameDnsHostname, name, &size)) return {};
    return toUtf8(std::wstring_view(name, size));
  }

  std::optional<std::vector<NetAdapter>> adapters() override { return listAdapters(); }

  std::vector<ActiveAdapter> activeAdapters() override { return listActiveAdapters(); }

  std::string routedLocalAddress() override {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return {};
    std::string result = routedThroughUdp();
    WSACleanup();
    return result;
  }

  void openBrowser(const std::string& url) override {
    if (!plainAddress(url)) return;
    const std::wstring program = systemFolder() + L"\\rundll32.exe";
    startProgram(program, L"rundll32.exe url.dll,FileProtocolHandler " + toWide(url), SW_HIDE);
  }

  fs::path desktopFolder() override {
    if (auto desktop = knownFolder(FOLDERID_Desktop)) return *desktop;
    return homeFolder() / L"Desktop";
  }

  void openFolder(const fs::path& folder) override {
    const std::wstring program = windowsFolder() + L"\\explorer.exe";
    startProgram(program, L"explorer.exe " + agente::win32::quoteArgument(folder.wstring()), SW_SHOWNORMAL);
  }

  std::string systemDescription() override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVersionKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
      return "windows";
    std::string text = describeWindows(registryText(key, L"ProductName"), registryText(key, L"DisplayVersion"),
                                       registryText(key, L"CurrentBuildNumber"));
    RegCloseKey(key);
    return text;
  }

  std::string installShortcuts(const std::string& executable) override {
    ComScope com;
    const fs::path target = pathFromUtf8(executable);  // UTF-8, as the console passes every path
    for (const KNOWNFOLDERID* id : {&FOLDERID_Startup, &FOLDERID_Desktop}) {
      auto folder = knownFolder(*id);
      if (!folder) return "pasta do usuario desconhecida";
      if (std::string error = placeShortcuts(*folder, target); !error.empty()) return error;
    }
    return {};
  }

 private:
  // Connecting a UDP socket sends nothing; it only asks the routing table.
  static std::string routedThroughUdp() {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return {};
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(9);
    inet_pton(AF_INET, "10.255.255.255", &target.sin_addr);
    std::string result;
    if (connect(s, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
      sockaddr_in local{};
      int len = sizeof local;
      char text[INET_ADDRSTRLEN] = {};
      if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &len) == 0 &&
          inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
        result = text;
    }
    closesocket(s);
    return result;
  }
};

}  // namespace

std::unique_ptr<ConsoleOs> makeConsoleOs() { return std::make_unique<WindowsConsoleOs>(); }

}  // namespace tavelo::professor
