#pragma once
// The notification-area icon on Windows: a hidden tool window on a thread of its own that owns
// the icon, the Ctrl+Alt+H hot key and the menu, and adds the icon again when the taskbar
// announces itself ("TaskbarCreated", after Explorer restarted).
#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <thread>
#include <vector>

#include "agente/platform/win32/gdi_fonts.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::win32 {

inline constexpr UINT kTrayCallback = WM_APP + 20;
inline constexpr UINT kTrayIconId = 1;
inline constexpr int kTrayHotKeyId = 1;

// The menu for `items` (id 0 a separator, greyed rows disabled); the caller destroys it.
HMENU buildTrayMenu(const std::vector<ui::TrayMenuItem>& items);
// The icon's picture with its mask: only the disc is opaque. Null when GDI refuses.
HICON makeTrayIcon(ui::ITextMeasurer& measurer, GdiFonts& fonts);

class Win32Tray final : public ui::ITray {
 public:
  Win32Tray(ui::TrayDesc desc, std::shared_ptr<ui::TrayModel> model, ui::ITextMeasurer& measurer, GdiFonts& fonts);
  ~Win32Tray() override;  // removes the icon and ends the thread

  bool waitReady(std::chrono::milliseconds limit) override;
  bool hotKeyRegistered() override { return hotKey_; }
  HWND window() const { return hwnd_; }
  int iconAdds() const { return adds_; }  // how often the icon was added (the system may refuse)

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void run();
  bool create();
  void trayAdd();
  void trayMenu();

  const ui::TrayDesc desc_;
  const std::shared_ptr<ui::TrayModel> model_;
  ui::ITextMeasurer& measurer_;
  GdiFonts& fonts_;
  std::atomic<HWND> hwnd_{nullptr};
  UINT taskbarCreated_ = 0;  // tray thread only
  HICON icon_ = nullptr;     // tray thread only
  std::atomic<bool> hotKey_{false};
  std::atomic<int> adds_{0};
  std::mutex mu_;
  std::condition_variable cv_;
  bool settled_ = false;  // created or failed; under mu_
  std::thread thread_;
};

}  // namespace tavelo::agente::win32
