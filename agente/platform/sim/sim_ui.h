#pragma once
// The stand-in's window system. Windows run on threads of their own exactly as on Windows but
// show nowhere: each keeps its last display list, every visible event is journaled ("janela"),
// and tests (or the screen capture, through paintOpenWindows) drive and look at them here.
//
// ui.json: {"dpi": 96, "virtual": {"left","top","width","height"}, "taskbar": 40, "hotKeyTaken":
// false}; without it 96 DPI, the virtual screen equal to the primary monitor, a 40-pixel taskbar
// at the bottom and Ctrl+Alt+H free for the tray. The open-file dialog answers from abrir.json
// {"arquivo": path}; without it the student cancels.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "agente/platform/image.h"
#include "agente/platform/screen.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/sim/sim_tray.h"
#include "agente/platform/sim/sim_ui_window.h"
#include "agente/ui/font_measurer.h"

namespace tavelo::agente::sim {

class SimUi final : public ui::IUiSystem {
 public:
  // `speed` divides every timer period (tests run a 30-second countdown in a fraction of that).
  SimUi(State state, double speed = 1.0);
  ~SimUi() override;

  double uiScale() override;
  ui::ITextMeasurer& measurer() override { return measurer_; }
  Rect primaryScreen() override;
  Rect virtualScreen() override;
  Rect workArea() override;
  Rect outerFrame(const ui::WindowSpec& desc, int width, int height) override;
  std::shared_ptr<ui::IWindow> open(const ui::WindowSpec& desc, std::shared_ptr<ui::WindowModel> model) override;
  std::shared_ptr<ui::ITray> openTray(const ui::TrayDesc& desc, std::shared_ptr<ui::TrayModel> model) override;
  std::optional<std::filesystem::path> pickFile(const ui::FilePick& pick) override;

  // ---- what a person at the notebook would see and do ----
  // Open windows, bottom to top.
  std::vector<SimWindow::View> windows();
  // The topmost visible window of the class, if any.
  std::optional<SimWindow::View> find(const std::string& className);
  // A key press or click by the student (injected = false) or by software; false when a
  // blocking window swallowed it. Each returns after the window handled it.
  // With Ctrl held, a letter also arrives as the control character the system translates it to
  // (Ctrl+V: ui::kCharPaste). Ctrl+Alt+H goes to the tray when it holds the hot key.
  bool pressKey(int vk, bool injected = false, ui::KeyState keys = {});
  // Types `c` into the top window that takes the focus; false when input is blocked.
  bool typeChar(char32_t c, bool injected = false);
  bool click(int x, int y, bool injected = false);
  void moveMouse(int x, int y);
  // Turns the wheel over (x, y) by `notches` (positive: away from the student).
  void wheel(int x, int y, int notches);
  // Drags with the left button from one point to another: a window's caption moves the window.
  void drag(int fromX, int fromY, int toX, int toY);
  // What the clipboard holds for a paste.
  void setClipboard(std::string text);
  // The system's close request (Alt+F4) to the topmost visible window of the class.
  void requestClose(const std::string& className);
  // The tray icon where the student can click it, if there is one.
  std::optional<Rect> trayIcon();
  // The taskbar restarted (Explorer ended and came back): the tray adds its icon again.
  void restartTaskbar();
  // Paints the visible windows (and the tray icon) over a picture of the screen's `area`.
  void paintOpenWindows(Image& picture, const Rect& area);
  // Makes the stand-in's screen pictures show this system's windows (until destroyed).
  void installAsScreenOverlay();

 private:
  std::vector<std::shared_ptr<SimWindow>> live();  // drops closed windows
  bool inputBlocked(bool injected);
  std::shared_ptr<SimWindow> topVisible(const std::function<bool(const SimWindow::View&)>& match);
  void journal(const char* action, const SimWindow& window);
  std::shared_ptr<SimTray> tray();
  void openTrayMenu(SimTray& tray);

  State state_;
  double speed_;
  std::unique_ptr<IScreen> screen_;
  ui::FontMeasurer measurer_;  // the font the screen pictures draw with
  std::mutex mu_;  // guards windows_ (bottom to top)
  std::vector<std::shared_ptr<SimWindow>> windows_;
  std::string clipboard_;  // guarded by mu_
  std::weak_ptr<SimTray> tray_;  // guarded by mu_
  bool overlay_ = false;
};

std::unique_ptr<SimUi> makeUi(State state, double speed = 1.0);

}  // namespace tavelo::agente::sim
