#pragma once
// The block screen: one dark topmost window over every monitor that hides the pointer and
// swallows the student's keys and clicks (software-injected input still passes) until unblocked.
#include <functional>
#include <memory>
#include <mutex>

#include "agente/platform/compat_names.h"
#include "agente/platform/image.h"
#include "agente/ui/ui_system.h"

namespace tavelo::agente::features::block {

inline constexpr const char* kBlockClass = compat::kBlockWindowClass;
inline constexpr int kBlockClose = 0x8000 + 1;

// Draws the block window covering `virtualScreen`; the text sits in the middle of `primary`.
void blockLayout(ui::Canvas& canvas, const Rect& virtualScreen, const Rect& primary);

class BlockScreen {
 public:
  using Observer = std::function<void(bool blocked)>;
  explicit BlockScreen(ui::IUiSystem& ui) : ui_(ui) {}
  ~BlockScreen();

  void setObserver(Observer observer);
  // Returns once the change is done or after at most 3 s of waiting; the state is recorded
  // either way. The current state again does nothing and calls no observer.
  void setBlocked(bool on);
  bool isBlocked();

 private:
  ui::IUiSystem& ui_;
  std::mutex mu_;  // held for a whole change, so block and unblock are served in turn
  bool blocked_ = false;
  Observer observer_;
  std::shared_ptr<ui::IWindow> window_;
};

}  // namespace tavelo::agente::features::block
