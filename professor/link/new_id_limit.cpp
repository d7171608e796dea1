#include "professor/link/new_id_limit.h"

#include <algorithm>
#include <iterator>

namespace tavelo::professor {

namespace {
constexpr std::chrono::minutes kRefusalLogEvery{1};
// Addresses remembered before whole allowances are swept; a forgotten address starts whole again.
constexpr std::size_t kSweepAbove = 1024;
}  // namespace

void NewIdLimit::refill(Allowance& allowance, SteadyClock::time_point now) {
  const std::chrono::duration<double, std::ratio<60>> minutes = now - allowance.refilledAt;
  allowance.left = std::min<double>(kNewIdsFirstAllowance, allowance.left + minutes.count() * kNewIdsPerMinute);
  allowance.refilledAt = now;
}

NewIdLimit::Verdict NewIdLimit::admit(const std::string& ip, SteadyClock::time_point now) {
  std::lock_guard lock(mu_);
  if (allowances_.size() > kSweepAbove) forgetRefilled(now);
  auto [it, added] = allowances_.try_emplace(ip);
  Allowance& allowance = it->second;
  if (added) allowance.refilledAt = now;
  refill(allowance, now);
  if (allowance.left >= 1) {
    allowance.left -= 1;
    return {};
  }
  const bool logIt = !allowance.refusalLoggedAt || now - *allowance.refusalLoggedAt >= kRefusalLogEvery;
  if (logIt) allowance.refusalLoggedAt = now;
  return {false, logIt};
}

std::size_t NewIdLimit::addresses() const {
  std::lock_guard lock(mu_);
  return allowances_.size();
}

void NewIdLimit::forgetRefilled(SteadyClock::time_point now) {
  for (auto it = allowances_.begin(); it != allowances_.end();) {
    refill(it->second, now);
    it = it->second.left >= kNewIdsFirstAllowance ? allowances_.erase(it) : std::next(it);
  }
}

}  // namespace tavelo::professor
