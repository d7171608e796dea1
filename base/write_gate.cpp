#include "base/write_gate.h"

#include <algorithm>

namespace tavelo {

bool WriteGate::acquire(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  const std::uint64_t ticket = nextTicket_++;
  queue_.push_back(ticket);
  const bool myTurn = cv_.wait_for(lock, limit, [&] { return !held_ && queue_.front() == ticket; });
  if (!myTurn) {
    queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
    cv_.notify_all();  // the next in line may now be at the front
    return false;
  }
  queue_.pop_front();
  held_ = true;
  return true;
}

bool WriteGate::tryAcquire() {
  std::lock_guard lock(mu_);
  if (held_ || !queue_.empty()) return false;
  held_ = true;
  return true;
}

void WriteGate::release() {
  {
    std::lock_guard lock(mu_);
    held_ = false;
  }
  cv_.notify_all();
}

}  // namespace tavelo
