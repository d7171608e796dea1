#pragma once
// The one toast of the session: a small dark card above the taskbar's right end that never
// takes the focus. A new toast replaces the one on screen.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "agente/platform/compat_names.h"
#include "agente/session/task_runner.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::ui {

struct ToastContent {
  char32_t glyph = glyph::info;
  Color accent = colBlue;
  std::string title, text;
  int progress = -1;  // -1: no bar; 0..100 the bar's fill
  bool sticky = false;
  std::function<void()> action;  // run when the student clicks the toast
};

// Private messages to the toast window.
inline constexpr int kToastShow = 0x8000 + 16, kToastHide = 0x8000 + 17, kToastProgress = 0x8000 + 18,
                     kToastEnd = 0x8000 + 19;
inline constexpr int kToastWidth = 400, kToastHeight = 104;  // design lengths
inline constexpr const char* kToastClass = compat::kToastWindowClass;

// Draws the toast on a window of scaled kToastWidth × kToastHeight.
void toastLayout(Canvas& canvas, const ToastContent& content);

class Toast {
 public:
  // A click's action runs on one of `tasks`, which must outlive this toast.
  Toast(IUiSystem& ui, TaskRunner& tasks);
  // Ends the window: nothing of it runs afterwards (no click can reach `tasks` any more).
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;

  void show(char32_t glyph, Color accent, std::string title, std::string text);
  void set(ToastContent content, int message = kToastShow);
  void updateProgress(int percent);

 private:
  struct Shared {
    std::mutex mu;
    ToastContent content;
  };
  class Model;
  std::shared_ptr<IWindow> window();

  IUiSystem& ui_;
  TaskRunner& tasks_;
  std::shared_ptr<Shared> shared_;
  std::once_flag started_;
  std::shared_ptr<IWindow> window_;  // set once, under started_
};

}  // namespace tavelo::agente::ui
