#pragma once
// The release by the teacher's password typed on the notebook: attempts are checked one at a time
// in the order they arrived, on one throttle clock, so a failed attempt holds off the next one for
// 2 s whichever task checks it. After kMaxWrongInARow wrong passwords in a row no password is
// checked for kLockOutPause (guessing would otherwise go on at one try per 2 s, day and night).
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <string_view>

#include "agente/platform/clock.h"

namespace tavelo::agente::features::protections {

enum class PasswordVerdict { right, wrong, unusable };
// lockedOut: a wrong password that started the pause, or an attempt during it (the student is told
// again at most once per kPasswordPause; the rest are throttled).
enum class PasswordOutcome { released, wrong, throttled, unusable, lockedOut };

inline constexpr std::chrono::seconds kPasswordPause{2};
inline constexpr int kMaxWrongInARow = 10;
inline constexpr std::chrono::minutes kLockOutPause{5};
inline constexpr std::size_t kMaxWaitingAttempts = 8;  // a flood from the student's side is dropped

struct PasswordAttempt {
  std::string password;
  std::int64_t minutes = 0;
};

struct CheckedAttempt {
  PasswordAttempt attempt;
  PasswordOutcome outcome = PasswordOutcome::throttled;
  int wrongInARow = 0;        // after this attempt
  bool startedLockOut = false;  // this attempt was the last wrong one before the pause
};

class PasswordGate {
 public:
  using Check = std::function<PasswordVerdict(std::string_view password)>;
  PasswordGate(IClock& clock, Check check) : clock_(clock), check_(std::move(check)) {}

  // Queues an attempt as it arrives; false when too many wait already.
  bool submit(PasswordAttempt attempt);
  // Checks the oldest queued attempt; nothing when none waits.
  std::optional<CheckedAttempt> checkNext();

 private:
  // Checks the password unless the last failure was less than kPasswordPause ago or a lock-out
  // runs; mu_ held.
  PasswordOutcome checkLocked(std::string_view password);
  // The outcome of an attempt during a lock-out; clears an expired one. Nothing when none runs.
  std::optional<PasswordOutcome> lockOutLocked(std::chrono::steady_clock::time_point now);

  std::mutex queueMu_;  // a leaf
  std::deque<PasswordAttempt> waiting_;
  IClock& clock_;
  Check check_;
  std::mutex mu_;  // held through the check: a second attempt waits and then sees its outcome
  std::optional<std::chrono::steady_clock::time_point> lastFailure_;
  int wrongInARow_ = 0;
  std::optional<std::chrono::steady_clock::time_point> lockedUntil_;
  std::chrono::steady_clock::time_point lastLockNotice_{};
};

}  // namespace tavelo::agente::features::protections
