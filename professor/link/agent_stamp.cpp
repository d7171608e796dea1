// A record's revision and its stamp: all that a store derived from records (the machines file,
// the panel's cards) needs of them, kept apart from the registry so such a store links alone.
#include "professor/link/registry.h"

#include <atomic>

namespace tavelo::professor {

std::uint64_t nextRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Agent::publish() {
  if (!stamp_) return;
  for (std::size_t i = 0; i < stampValues_->size(); ++i)
    stamp_->values[i].store((*stampValues_)[i](state_), std::memory_order_relaxed);
  stamp_->revision.store(revision_, std::memory_order_release);
}

void Agent::setStamp(StateStamp* stamp, const std::vector<StampValue>* values) {
  std::lock_guard lock(mu_);
  stamp_ = stamp;
  stampValues_ = values;
  publish();
}

}  // namespace tavelo::professor
