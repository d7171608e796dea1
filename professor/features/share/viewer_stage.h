#pragma once
// What the notebooks' viewers show: one thing at a time, the teacher's window or a student's
// screen. Whoever starts showing takes the stage and the one showing before is ended first, so two
// streams never fight over the same viewers.
#include <functional>
#include <map>
#include <mutex>

namespace tavelo::professor {

enum class Showing { nothing, teacherWindow, studentScreen };

class ViewerStage {
 public:
  // How `who` is ended when another takes the stage; registered at start-up.
  void onTakenFrom(Showing who, std::function<void()> end);
  // `who` shows from now on; the one showing before (another) is ended, outside the lock.
  void take(Showing who);
  // `who` stops showing; nothing when another holds the stage.
  void leave(Showing who);
  Showing holder() const;
  // True when someone other than `who` holds the stage.
  bool heldByOther(Showing who) const;

 private:
  mutable std::mutex mu_;
  Showing holder_ = Showing::nothing;
  std::map<Showing, std::function<void()>> enders_;  // filled at start-up, read-only afterwards
};

}  // namespace tavelo::professor
