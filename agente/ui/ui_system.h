#pragma once
// Runs the agent's windows: each on a thread of its own with its own message loop.
#include <chrono>
#include <memory>
#include <string>

#include "agente/platform/image.h"
#include "agente/ui/text_measurer.h"
#include "agente/ui/tray_system.h"
#include "agente/ui/window_model.h"

namespace tavelo::agente::ui {

struct WindowSpec {
  std::string className;  // also tells the agent's own windows apart from the student's
  std::string title;
  Rect rect;              // screen position and size
  bool visible = true;    // shown at creation
  bool topmost = true;
  bool noActivate = false;  // never takes the focus, not even when clicked
  int alpha = 255;          // constant opacity, 255 opaque
  int regionRadius = 0;     // rounded window outline (corner ellipse width), 0 for none
  bool hideCursor = false;
  // While the window lives, keyboard and mouse input that software did not inject is swallowed.
  bool blockInput = false;
  // An ordinary window the student can move, size and minimise, with a taskbar button; `rect` is
  // then its outer frame.
  bool framed = false;
  // A title bar with the title and a close box (the close box is the model's close request): the
  // student can move the window, not size or minimise it. `rect` is then its outer frame (see
  // IUiSystem::outerFrame); the model paints the client area below the bar.
  bool caption = false;
  // A button on the taskbar (framed windows always have one).
  bool taskbar = false;
};

// A running window as other threads see it. Posted commands reach the model's onCommand in
// order, also those posted before the window exists.
class IWindow {
 public:
  virtual ~IWindow() = default;
  // True when the window exists (false when creation failed or the wait ran out).
  virtual bool waitReady(std::chrono::milliseconds limit) = 0;
  virtual void post(int command) = 0;
  // True when the window's thread has ended within the limit.
  virtual bool waitClosed(std::chrono::milliseconds limit) = 0;
};

class IUiSystem {
 public:
  virtual ~IUiSystem() = default;
  virtual double uiScale() = 0;
  virtual ITextMeasurer& measurer() = 0;
  virtual Rect primaryScreen() = 0;
  virtual Rect virtualScreen() = 0;  // the union of all monitors
  virtual Rect workArea() = 0;       // the primary monitor without the taskbar
  // The outer frame of a window of `desc` around a client area of width × height, with the
  // client's top-left corner at (0, 0): the frame's left and top are then zero or negative.
  virtual Rect outerFrame(const WindowSpec& desc, int width, int height) = 0;
  // Starts the window's thread and returns at once.
  virtual std::shared_ptr<IWindow> open(const WindowSpec& desc, std::shared_ptr<WindowModel> model) = 0;
  // Starts the notification-area icon's thread; nothing where the system has no such area.
  virtual std::shared_ptr<ITray> openTray(const TrayDesc& /*desc*/, std::shared_ptr<TrayModel> /*model*/) {
    return nullptr;
  }
  // Blocks for the dialog's life: the chosen file, or nothing when cancelled (or no dialog).
  virtual std::optional<std::filesystem::path> pickFile(const FilePick& /*pick*/) { return std::nullopt; }
};

// Whether a blocking window swallows an input event: every event of a non-negative hook code
// that software did not inject.
inline bool swallowsInput(int hookCode, bool injected) { return hookCode >= 0 && !injected; }

}  // namespace tavelo::agente::ui
