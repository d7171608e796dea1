#pragma once
// The stand-in's notification-area icon. It sits at the right end of the stand-in's taskbar and
// is journaled ("bandeja"); a click on it opens the menu as a window of its own (class
// kTrayMenuClass) above it, which the screen pictures show and whose rows take clicks; Ctrl+Alt+H
// reaches it as a hot key. The stand-in has no tray thread: the model hears from the thread that
// clicked or pressed, one at a time.
#include <functional>
#include <memory>
#include <mutex>

#include "agente/platform/image.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::sim {

inline constexpr const char* kTrayMenuClass = "OrbelaTrayMenu";

class SimTray final : public ui::ITray, public std::enable_shared_from_this<SimTray> {
 public:
  SimTray(State state, ui::TrayDesc desc, std::shared_ptr<ui::TrayModel> model, Rect icon, bool hotKey);
  ~SimTray() override;

  bool waitReady(std::chrono::milliseconds) override { return true; }
  bool hotKeyRegistered() override { return hotKey_; }

  Rect iconRect() const { return icon_; }
  // The icon's first appearance (after the owner holds it), and again after a taskbar restart.
  void add(bool first);
  // The menu as the model builds it now, with a window model that shows it and hands a chosen
  // row back here; `at` is where the menu window goes on the screen.
  std::shared_ptr<ui::WindowModel> openMenu(ui::Scale scale, Rect& at);
  void hotKey();

 private:
  void choose(int id);
  void log(const json::OrderedJson& fields);

  State state_;
  const ui::TrayDesc desc_;
  const std::shared_ptr<ui::TrayModel> model_;
  const Rect icon_;
  const bool hotKey_;
  std::mutex mu_;  // one event of the model at a time
};

// Where the menu window of `rows` goes: its bottom-right corner at the icon's top-right.
Rect trayMenuRect(ui::Scale scale, const Rect& icon, const std::vector<ui::TrayMenuItem>& rows);

}  // namespace tavelo::agente::sim
