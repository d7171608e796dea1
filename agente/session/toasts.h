#pragma once
// The session's toast, shared by every capability, and the warnings the service asks for by key
// (a "toast" command): each capability registers the text of its own keys.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "agente/session/toast.h"
#include "proto/notices.h"

namespace tavelo::agente {

struct ToastText {
  char32_t glyph;
  ui::Color accent;
  std::string title, text;
};

class Toasts {
 public:
  using Warning = std::function<ToastText(const std::string& text)>;

  explicit Toasts(ui::IUiSystem& ui) : toast_(ui) {}

  void show(const ToastText& t) { toast_.show(t.glyph, t.accent, t.title, t.text); }
  // A toast with a progress bar, a click action or that stays until replaced.
  void set(ui::ToastContent content) { toast_.set(std::move(content)); }
  void updateProgress(int percent) { toast_.updateProgress(percent); }
  void onWarning(const std::string& key, Warning warning) { warnings_[key] = std::move(warning); }
  // Shows the warning the service asked for by key, filled in with its parameter; nothing for a
  // key nobody registered.
  void showWarning(const proto::Toast& request);

 private:
  ui::Toast toast_;
  std::map<std::string, Warning> warnings_;
};

}  // namespace tavelo::agente
