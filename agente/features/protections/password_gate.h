#pragma once
// The release by the teacher's password typed on the notebook: attempts are checked one at a time
// in the order they arrived, on one throttle clock, so a failed attempt holds off the next one for
// 2 s whichever task checks it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <string_view>

#include "agente/platform/platform.h"

namespace tavelo::agente::features::protections {

enum class PasswordVerdict { right, wrong, unusable };
enum class PasswordOutcome { released, wrong, throttled, unusable };

inline constexpr std::chrono::seconds kPasswordPause{2};
inline constexpr std::size_t kMaxWaitingAttempts = 8;  // a flood from the student's side is dropped

struct PasswordAttempt {
  std::string password;
  std::int64_t minutes = 0;
};

class PasswordGate {
 public:
  using Check = std::function<PasswordVerdict(std::string_view password)>;
  PasswordGate(IClock& clock, Check check) : clock_(clock), check_(std::move(check)) {}

  // Queues an attempt as it arrives; false when too many wait already.
  bool submit(PasswordAttempt attempt);
  // Checks the oldest queued attempt; nothing when none waits.
  std::optional<std::pair<PasswordAttempt, PasswordOutcome>> checkNext();

 private:
  // Checks the password unless the last failure was less than kPasswordPause ago; mu_ held.
  PasswordOutcome checkLocked(std::string_view password);

  std::mutex queueMu_;  // a leaf
  std::deque<PasswordAttempt> waiting_;
  IClock& clock_;
  Check check_;
  std::mutex mu_;  // held through the check: a second attempt waits and then sees its outcome
  std::optional<std::chrono::steady_clock::time_point> lastFailure_;
};

}  // namespace tavelo::agente::features::protections
