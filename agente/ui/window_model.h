#pragma once
// A window of the agent without OS types: the backend runs it on the window's own thread and
// hands it paint, timer, key, mouse, command and close events; it acts on the window through
// IWindowOps. Every call of one model comes from that one thread.
#include <chrono>
#include <string>

#include "agente/platform/image.h"
#include "agente/ui/canvas.h"

namespace tavelo::agente::ui {

// Virtual-key codes the models react to.
inline constexpr int kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkEscape = 27, kVkSpace = 32, kVkPageUp = 0x21,
                     kVkPageDown = 0x22, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27,
                     kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E;
// What the system's key translation turns Ctrl+V into: a typed character of its own.
inline constexpr char32_t kCharPaste = 0x16;

// The modifier keys held when a key went down.
struct KeyState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

class IWindowOps {
 public:
  virtual ~IWindowOps() = default;
  virtual void invalidate() = 0;  // repaint soon, without erasing
  virtual void setTimer(int id, std::chrono::milliseconds period) = 0;  // restarts a running one
  virtual void killTimer(int id) = 0;
  virtual void destroy() = 0;  // ends the window and its thread
  // Topmost at `at` (window size included) without taking the focus.
  virtual void showAt(const Rect& at) = 0;
  virtual void hide() = 0;
  virtual void keepOnTop() = 0;  // topmost again, to the foreground unless no-activate
  virtual std::string clipboardText() = 0;  // the text on the clipboard, UTF-8; empty without one
};

class WindowModel {
 public:
  virtual ~WindowModel() = default;
  virtual void onCreate(IWindowOps&) {}
  // Draws the whole client area of `width` × `height`.
  virtual void paint(Canvas& canvas, int width, int height) = 0;
  virtual void onTimer(IWindowOps&, int /*id*/) {}
  virtual void onKey(IWindowOps&, int /*vk*/, KeyState /*keys*/) {}
  // A typed character (the system's translation of the keys, dead keys and input methods done).
  virtual void onChar(IWindowOps&, char32_t /*c*/) {}
  virtual void onMouseMove(IWindowOps&, int /*x*/, int /*y*/) {}
  virtual void onClick(IWindowOps&, int /*x*/, int /*y*/) {}
  // The mouse wheel turned over (x, y): positive `notches` away from the student (scroll up).
  virtual void onWheel(IWindowOps&, int /*x*/, int /*y*/, int /*notches*/) {}
  // A private message another thread posted through IWindow::post.
  virtual void onCommand(IWindowOps&, int /*command*/) {}
  // The system's close request (Alt+F4, the title bar): destroy or ignore it.
  virtual void onCloseRequest(IWindowOps& ops) { ops.destroy(); }
  virtual void onDestroy() {}
  virtual bool handCursorAt(int /*x*/, int /*y*/) { return false; }
};

}  // namespace tavelo::agente::ui
