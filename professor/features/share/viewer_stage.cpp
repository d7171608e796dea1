#include "professor/features/share/viewer_stage.h"

#include <utility>

namespace tavelo::professor {

void ViewerStage::onTakenFrom(Showing who, std::function<void()> end) { enders_[who] = std::move(end); }

void ViewerStage::take(Showing who) {
  Showing before;
  {
    std::lock_guard lock(mu_);
    before = std::exchange(holder_, who);
  }
  if (before == Showing::nothing || before == who) return;
  if (auto it = enders_.find(before); it != enders_.end() && it->second) it->second();
}

void ViewerStage::leave(Showing who) {
  std::lock_guard lock(mu_);
  if (holder_ == who) holder_ = Showing::nothing;
}

Showing ViewerStage::holder() const {
  std::lock_guard lock(mu_);
  return holder_;
}

bool ViewerStage::heldByOther(Showing who) const {
  const Showing now = holder();
  return now != Showing::nothing && now != who;
}

}  // namespace tavelo::professor
