#pragma once
// The session's toast, shared by every capability, and the warnings the service asks for by key
// (a "toast" command): each capability registers the text of its own keys.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "agente/session/task_runner.h"
#include "agente/session/toast.h"
#include "proto/toast.h"

namespace tavelo::agente {

struct ToastText {
  char32_t glyph;
  ui::Color accent;
  std::string title, text;
};

class Toasts {
 public:
  using Warning = std::function<ToastText(const std::string& text)>;

  // A toast's click action runs on one of `tasks`.
  Toasts(ui::IUiSystem& ui, TaskRunner& tasks) : toast_(ui, tasks) {}

  void show(const ToastText& t) { toast_.show(t.glyph, t.accent, t.title, t.text); }
  // A toast with a progress bar, a click action or that stays until replaced.
  void set(ui::ToastContent content) { toast_.set(std::move(content)); }
  void updateProgress(int percent) { toast_.updateProgress(percent); }
  // One capability owns a key: a second registration throws DuplicateOwner (base/one_owner.h),
  // so two capabilities can never fight over what a warning says.
  void onWarning(const std::string& key, Warning warning);
  // The warning the service asked for by key, filled in with its parameter; nothing for a key
  // nobody registered.
  std::optional<ToastText> warningFor(const proto::Toast& request) const;
  void showWarning(const proto::Toast& request);

 private:
  ui::Toast toast_;
  std::map<std::string, Warning> warnings_;
};

}  // namespace tavelo::agente
