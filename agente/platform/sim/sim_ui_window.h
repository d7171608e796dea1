#pragma once
// One stand-in window: a thread of its own running a small message loop (a queue of events
// and the window's timers) that drives a portable window model, as a window procedure would.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "agente/platform/image.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::sim {

class SimWindow final : public ui::IWindow, private ui::IWindowOps, public std::enable_shared_from_this<SimWindow> {
 public:
  struct Hooks {
    std::function<void(SimWindow&)> shown, hidden, closed;  // visible events, for the journal
    std::function<std::string()> clipboard;                   // what a paste finds
  };
  SimWindow(ui::WindowSpec desc, std::shared_ptr<ui::WindowModel> model, ui::Scale scale, ui::ITextMeasurer& measurer,
            double speed, Hooks hooks);
  ~SimWindow() override;
  void start();  // once the owner can see the window
  // Ends the window and, off its own thread, waits for the thread: nothing of the window runs
  // after this returns, so whatever its hooks refer to may go.
  void end();

  bool waitReady(std::chrono::milliseconds limit) override;
  void post(int command) override;
  bool waitClosed(std::chrono::milliseconds limit) override;

  // Runs `event` on the window's thread against its model; true once it ran within the limit.
  bool deliver(std::function<void(ui::WindowModel&, ui::IWindowOps&)> event,
               std::chrono::milliseconds limit = std::chrono::seconds(2));

  // A consistent copy of what the window shows. `list` is in window coordinates (the caption,
  // when there is one, on top); `client` is where the model's client area is on the screen.
  struct View {
    ui::WindowSpec desc;
    Rect rect;
    Rect client;
    bool visible = false;
    bool closed = false;
    ui::DisplayList list;
  };
  View view() const;
  // The caption's close box, in screen coordinates (empty without a caption).
  Rect closeBox() const;
  // Moves the window by (dx, dy), as dragging its caption does.
  void moveBy(int dx, int dy);

 private:
  using Event = std::function<void()>;
  using Clock = std::chrono::steady_clock;
  struct Timer {
    Clock::duration period;
    Clock::time_point due;
  };

  void loop();
  void enqueue(Event event);
  bool runNext(std::unique_lock<std::mutex>& lock);  // false once destroyed
  void fireDueTimers(std::unique_lock<std::mutex>& lock);
  void repaint();

  // IWindowOps, called on the window thread only.
  void invalidate() override { dirty_ = true; }
  void setTimer(int id, std::chrono::milliseconds period) override;
  void killTimer(int id) override;
  void destroy() override { destroyed_ = true; }
  void showAt(const Rect& at) override;
  void hide() override;
  void keepOnTop() override {}
  std::string clipboardText() override { return hooks_.clipboard ? hooks_.clipboard() : std::string(); }

  int captionHeight() const;  // under mu_ or on the window thread

  ui::WindowSpec spec_;
  std::shared_ptr<ui::WindowModel> model_;
  ui::Scale scale_;
  ui::ITextMeasurer& measurer_;
  double speed_;
  Hooks hooks_;

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Event> events_;
  std::map<int, Timer> timers_;
  Rect rect_;
  bool visible_ = false, ready_ = false, closed_ = false;
  bool announceShown_ = false;
  ui::DisplayList list_;

  bool dirty_ = true;       // window thread only
  bool destroyed_ = false;  // window thread only
  std::thread thread_;
};

}  // namespace tavelo::agente::sim
