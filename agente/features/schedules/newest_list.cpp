#include "agente/features/schedules/newest_list.h"

namespace tavelo::agente::features::schedules {

bool NewestList::offer(PushedList list) {
  std::lock_guard lock(mu_);
  waiting_ = std::move(list);
  if (taking_) return false;
  taking_ = true;
  return true;
}

std::optional<PushedList> NewestList::take() {
  std::lock_guard lock(mu_);
  std::optional<PushedList> list = std::move(waiting_);
  waiting_.reset();
  if (!list) taking_ = false;
  return list;
}

}  // namespace tavelo::agente::features::schedules
