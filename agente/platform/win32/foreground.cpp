#include "agente/platform/win32/foreground.h"

#include <array>

#include "agente/platform/image.h"
#include "base/log.h"

namespace tavelo::agente::win32 {

namespace {

constexpr std::array<std::wstring_view, 8> kShellClasses{
    L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd", L"NotifyIconOverflowWindow",
    L"TopLevelWindowForOverflowXamlIsland", L"XamlExplorerHostIslandWindow", L"Windows.UI.Core.CoreWindow"};

// The foreground window when it is a full-screen program, else none.
HWND fullScreenInFront(HWND own) {
  HWND front = GetForegroundWindow();
  if (!front || front == own) return nullptr;
  wchar_t name[129] = {};
  const int length = GetClassNameW(front, name, 129);
  RECT r{};
  if (length <= 0 || !GetWindowRect(front, &r)) return nullptr;
  const bool caption = (GetWindowLongW(front, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  const Rect window{int(r.left), int(r.top), int(r.right), int(r.bottom)};
  return coversAsFullScreen(std::wstring_view(name, static_cast<std::size_t>(length)), caption, window,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))
             ? front
             : nullptr;
}

void tapAlt() {
  INPUT keys[2] = {};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_MENU;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof keys[0]);
}

}  // namespace

bool coversAsFullScreen(std::wstring_view className, bool hasCaption, const Rect& window, int primaryWidth,
                        int primaryHeight) {
  if (className.starts_with(L"Orbela")) return false;
  for (std::wstring_view shell : kShellClasses)
    if (className == shell) return false;
  return !hasCaption && window.left <= 0 && window.top <= 0 && window.right >= primaryWidth &&
         window.bottom >= primaryHeight;
}

void takeFocus(HWND own) {
  HWND front = GetForegroundWindow();
  if (front == own) return;
  const DWORD self = GetCurrentThreadId();
  const DWORD other = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  const bool attached = other && other != self && AttachThreadInput(self, other, TRUE);
  if (!SetForegroundWindow(own)) {
    tapAlt();  // the system lets the foreground move after a key press of this process
    SetForegroundWindow(own);
  }
  BringWindowToTop(own);
  SetFocus(own);
  if (attached) AttachThreadInput(self, other, FALSE);
}

bool clearFullScreen(HWND own) {
  if (HWND program = fullScreenInFront(own)) {
    takeFocus(own);
    ShowWindow(program, SW_FORCEMINIMIZE);
    logging::logf("aviso: minimizei um programa em tela cheia");
    return true;
  }
  HWND front = GetForegroundWindow();
  if (front && front != own && IsIconic(front)) takeFocus(own);
  return false;
}

}  // namespace tavelo::agente::win32
