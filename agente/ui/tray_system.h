#pragma once
// The notification-area icon without OS types: the backend keeps the icon (and brings it back when
// the taskbar restarts), shows the menu the model builds when the student clicks it, and hands the
// model the student's choice and the Ctrl+Alt+H hot key, on the tray's own thread. Whatever may
// block belongs on a task of the model's, so the notification area never freezes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::agente::ui {

// One line of the menu; id 0 is a separator.
struct TrayMenuItem {
  int id = 0;
  std::string text;
  bool greyed = false;
  bool operator==(const TrayMenuItem&) const = default;
};

class TrayModel {
 public:
  virtual ~TrayModel() = default;
  virtual std::vector<TrayMenuItem> menu() = 0;  // built anew each time the menu opens
  virtual void onChoice(int id) = 0;
  virtual void onHotKey() = 0;
  // The icon is in the notification area (at the start, not again after a taskbar restart).
  virtual void onIconAdded() {}
};

struct TrayDesc {
  std::string className;  // the hidden window that owns the icon
  std::string tip;
};

// The icon as other threads see it; destroying it removes the icon and ends its thread.
class ITray {
 public:
  virtual ~ITray() = default;
  // True once the icon exists (false when creation failed or the wait ran out).
  virtual bool waitReady(std::chrono::milliseconds limit) = 0;
  // Whether Ctrl+Alt+H is ours (another program may own it): valid once ready.
  virtual bool hotKeyRegistered() = 0;
};

// The system's open-file dialog.
struct FilePick {
  std::string title;
  std::string filterName;  // one filter
  std::string pattern;
};

}  // namespace tavelo::agente::ui
