// The desktop's icon switch found and sent its command on real windows (under Wine in the
// Windows test run): a desktop-like "WorkerW" window this test makes holds the icon view.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "agente/platform/shell.h"
#include "agente/platform/tests/contract_target.h"

namespace tavelo::agente::features::upkeep {
namespace {

using namespace std::chrono_literals;

std::atomic<WPARAM> commandSeen{0};

LRESULT CALLBACK viewProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) commandSeen = wParam;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND windowOf(const wchar_t* cls, HWND parent) {
  return CreateWindowExW(0, cls, L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// "WorkerW" with a "SHELLDLL_DefView" child, pumped on a thread of its own until `done`.
class FakeDesktop {
 public:
  FakeDesktop() {
    thread_ = std::jthread([this](std::stop_token stop) {
      for (const wchar_t* name : {L"WorkerW", L"SHELLDLL_DefView"}) {
        WNDCLASSEXW cls{.cbSize = sizeof(WNDCLASSEXW), .lpfnWndProc = viewProcedure, .hInstance = GetModuleHandleW(nullptr),
                        .lpszClassName = name};
        RegisterClassExW(&cls);
      }
      HWND worker = windowOf(L"WorkerW", nullptr);
      HWND view = worker ? windowOf(L"SHELLDLL_DefView", worker) : nullptr;
      ready_.set_value(view ? 0 : GetLastError());
      MSG msg;
      while (!stop.stop_requested()) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        std::this_thread::sleep_for(10ms);
      }
      if (worker) DestroyWindow(worker);
    });
    error_ = ready_.get_future().get();
  }
  DWORD error() const { return error_; }  // 0 once the windows are there

 private:
  std::promise<DWORD> ready_;
  DWORD error_ = 0;
  std::jthread thread_;
};

TEST(DesktopIconsWin32, TheIconViewUnderAWorkerWindowGetsTheSwitchsCommand) {
  if (HWND progman = FindWindowW(L"Progman", nullptr); progman && FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr))
    GTEST_SKIP() << "a real desktop is here: its icons are not this test's to flip";
  FakeDesktop desktop;
  ASSERT_EQ(desktop.error(), 0u);
  auto target = contract::makeContractTarget();
  ASSERT_TRUE(target->platform().shell.toggleDesktopIcons());
  for (int i = 0; i < 200 && commandSeen == 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(commandSeen.load(), 29698u);
}

}  // namespace
}  // namespace tavelo::agente::features::upkeep
