#pragma once
// The teacher's notice ("AVISO DO PROFESSOR") over the primary monitor, and its countdown form
// with a "Cancelar" button. At most one notice window exists; a new one replaces the current.
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "agente/platform/compat_names.h"
#include "agente/platform/image.h"
#include "agente/session/task_runner.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::features::notices {

inline constexpr const char* kNoticeClass = compat::kNoticeWindowClass;
inline constexpr int kNoticeClose = 0x8000 + 2;

struct NoticeView {
  std::string text;
  bool countdown = false;
  int remain = 0;
  bool hover = false;
};

// Draws the notice on a `width` × `height` client; returns the button's rectangle.
Rect noticeLayout(ui::Canvas& canvas, const NoticeView& view, int width, int height);

class Notices {
 public:
  // A plain notice is watched by one of `tasks`; their stop closes it.
  Notices(ui::IUiSystem& ui, TaskRunner& tasks);

  // Replaces the current notice and returns at once.
  void show(std::string text);
  // Replaces the current notice with a countdown and waits for it: true when the student
  // cancelled, false when the time ran out, the window closed otherwise (or never opened), or
  // `stop` closed it.
  bool countdownCancel(std::string text, int seconds, std::stop_token stop = {});
  // Asks the current notice, if any, to close.
  void closeCurrent();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  TaskRunner& tasks_;
};

}  // namespace tavelo::agente::features::notices
