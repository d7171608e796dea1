#include "professor/link/new_id_limit.h"

#include <iterator>

namespace tavelo::professor {

namespace {
constexpr std::chrono::minutes kWindow{1};
// Addresses remembered before expired windows are swept; only addresses seen within a minute stay.
constexpr std::size_t kSweepAbove = 1024;
}  // namespace

NewIdLimit::Verdict NewIdLimit::admit(const std::string& ip, SteadyClock::time_point now) {
  std::lock_guard lock(mu_);
  if (windows_.size() > kSweepAbove) forgetExpired(now);
  Window& window = windows_[ip];
  if (window.count == 0 || now - window.start >= kWindow) window = {now, 0};
  if (window.count < kNewIdsPerMinute) {
    ++window.count;
    return {};
  }
  const bool first = window.count == kNewIdsPerMinute;
  if (first) ++window.count;  // marks the refusal as logged; the count goes no higher
  return {false, first};
}

std::size_t NewIdLimit::addresses() const {
  std::lock_guard lock(mu_);
  return windows_.size();
}

void NewIdLimit::forgetExpired(SteadyClock::time_point now) {
  for (auto it = windows_.begin(); it != windows_.end();)
    it = now - it->second.start >= kWindow ? windows_.erase(it) : std::next(it);
}

}  // namespace tavelo::professor
