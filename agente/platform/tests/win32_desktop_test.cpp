// The Windows desktop facilities against real windows and files this test makes itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "agente/platform/platform.h"
#include "agente/platform/shell.h"
#include "agente/platform/top_windows.h"
#include "agente/platform/win32/win32_platform.h"

namespace tavelo::agente::win32 {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kTestClass[] = L"TaveloTesteJanela";

LRESULT CALLBACK testProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, message, wParam, lParam);  // WM_CLOSE destroys it
}

// A plain visible window on a thread of its own, as another program would show one.
class TestWindow {
 public:
  TestWindow(const wchar_t* title, DWORD exStyle) {
    thread_ = std::thread([this, title, exStyle] {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.lpfnWndProc = testProcedure;
      cls.hInstance = GetModuleHandleW(nullptr);
      cls.lpszClassName = kTestClass;
      RegisterClassExW(&cls);
      HWND hwnd = CreateWindowExW(exStyle, kTestClass, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100,
                                  nullptr, nullptr, cls.hInstance, nullptr);
      ready_.set_value(hwnd);
      MSG msg;
      while (hwnd && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      gone_.set_value();
    });
    hwnd_ = ready_.get_future().get();
  }
  ~TestWindow() {
    if (IsWindow(hwnd_)) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  std::uint64_t id() const { return reinterpret_cast<std::uintptr_t>(hwnd_); }
  bool closedWithin(std::chrono::milliseconds limit) { return gone_.get_future().wait_for(limit) == std::future_status::ready; }

 private:
  std::promise<HWND> ready_;
  std::promise<void> gone_;
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

class Win32Desktop : public testing::Test {
 protected:
  std::optional<WindowFacts> listed(std::uint64_t id) {
    for (auto& w : p.windows.topLevel())
      if (w.id == id) return w;
    return std::nullopt;
  }

  std::unique_ptr<OwnedPlatform> owner = makeWin32Platform();
  Platform& p = owner->platform();
};

TEST_F(Win32Desktop, ListsAWindowWithItsFacts) {
  TestWindow window(L"Janela de teste \u00e7", 0);
  ASSERT_TRUE(window.hwnd());
  auto facts = listed(window.id());
  ASSERT_TRUE(facts) << "the window is among the top-level windows";
  EXPECT_EQ(facts->title, "Janela de teste \xC3\xA7");
  EXPECT_EQ(facts->className, "TaveloTesteJanela");
  EXPECT_EQ(facts->pid, GetCurrentProcessId());
  EXPECT_EQ(facts->pid, p.windows.ownPid());
  EXPECT_EQ(facts->image, "platform_win32_tests.exe");
  EXPECT_TRUE(facts->visible);
  EXPECT_FALSE(facts->owned);
  EXPECT_FALSE(facts->toolWindow);
  EXPECT_FALSE(facts->cloaked);
}

TEST_F(Win32Desktop, TellsToolWindowsAndHiddenOnesApart) {
  TestWindow tool(L"ferramenta", WS_EX_TOOLWINDOW);
  ASSERT_TRUE(tool.hwnd());
  ShowWindow(tool.hwnd(), SW_HIDE);
  auto facts = listed(tool.id());
  ASSERT_TRUE(facts);
  EXPECT_TRUE(facts->toolWindow);
  EXPECT_FALSE(facts->visible);
}

TEST_F(Win32Desktop, RequestCloseClosesTheWindow) {
  TestWindow window(L"a fechar", 0);
  ASSERT_TRUE(window.hwnd());
  p.windows.requestClose(window.id());
  EXPECT_TRUE(window.closedWithin(5s));
  EXPECT_FALSE(listed(window.id()));
}

class Win32Shell : public Win32Desktop {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("tavelo-shell-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
};

TEST_F(Win32Shell, ExistsSeesFilesAndFolders) {
  const auto file = dir / "arquivo com espaco.txt";
  std::ofstream(file) << "x";
  EXPECT_TRUE(p.shell.exists(file.string()));
  EXPECT_TRUE(p.shell.exists(dir.string()));
  EXPECT_FALSE(p.shell.exists((dir / "nao-existe.txt").string()));
}

TEST_F(Win32Shell, OpenHandsTheParametersOverAsTheyAre) {
  const auto marker = dir / "marca.txt";
  ASSERT_TRUE(p.shell.open("cmd.exe", "/d /c echo ok> \"" + marker.string() + "\""));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!std::filesystem::exists(marker) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(std::filesystem::exists(marker)) << "the program ran with the parameters given";
}

TEST_F(Win32Shell, OpenRefusesWhatDoesNotExist) {
  EXPECT_FALSE(p.shell.open((dir / "nao-existe.exe").string(), ""));
}

// The desktop picture goes into the user's profile: what the system reports back afterwards,
// and the profile value, name the file given. The user's earlier picture is put back.
TEST_F(Win32Shell, SetWallpaperMakesThePictureTheDesktopsAndSavesIt) {
  wchar_t before[MAX_PATH + 1] = {};
  SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, before, 0);
  const auto picture = dir / "papel de parede.bmp";
  {
    // A 1x1 24-bit picture, so a system that checks the file finds a real one.
    const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                 0,   0,   1,  0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0,   0,   0,  0, 0,  0, 0, 0, 255, 0};
    std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(bmp), sizeof bmp);
  }
  ASSERT_EQ(p.shell.setWallpaper(picture.string()), "");
  wchar_t now[MAX_PATH + 1] = {};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETDESKWALLPAPER, MAX_PATH, now, 0));
  EXPECT_EQ(std::filesystem::path(now), picture);
  wchar_t saved[MAX_PATH + 1] = {};
  DWORD size = sizeof saved;
  EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"Wallpaper", RRF_RT_REG_SZ, nullptr, saved, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::filesystem::path(saved), picture);
  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, before, SPIF_UPDATEINIFILE);
}

}  // namespace
}  // namespace tavelo::agente::win32
