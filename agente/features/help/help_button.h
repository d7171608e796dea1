#pragma once
// The help request from the tray's menu and from Ctrl+Alt+H: at most one every 10 seconds (a
// press while disconnected counts too), told to the student by a toast, and the chat window
// opened with the invitation to write the question.
#include <atomic>
#include <chrono>

#include "agente/session/helper.h"
#include "agente/session/toasts.h"

namespace tavelo::agente::features::help {

inline constexpr std::chrono::seconds kHelpPause{10};

class HelpButton {
 public:
  HelpButton(Helper& helper, Toasts& toasts) : helper_(helper), toasts_(toasts) {}
  void request();

 private:
  // True when this request may go (and records it as the last one), false within the pause.
  bool claim();

  Helper& helper_;
  Toasts& toasts_;
  std::atomic<std::chrono::steady_clock::rep> last_{0};  // 0: none yet
};

}  // namespace tavelo::agente::features::help
