#include "agente/features/protections/password_gate.h"

namespace tavelo::agente::features::protections {

bool PasswordGate::submit(PasswordAttempt attempt) {
  std::lock_guard lock(queueMu_);
  if (waiting_.size() >= kMaxWaitingAttempts) return false;
  waiting_.push_back(std::move(attempt));
  return true;
}

std::optional<CheckedAttempt> PasswordGate::checkNext() {
  std::lock_guard lock(mu_);  // the oldest is taken and checked before any later one
  PasswordAttempt next;
  {
    std::lock_guard queue(queueMu_);
    if (waiting_.empty()) return std::nullopt;
    next = std::move(waiting_.front());
    waiting_.pop_front();
  }
  const bool lockedBefore = lockedUntil_.has_value();
  PasswordOutcome outcome = checkLocked(next.password);
  return CheckedAttempt{std::move(next), outcome, wrongInARow_, !lockedBefore && lockedUntil_.has_value()};
}

std::optional<PasswordOutcome> PasswordGate::lockOutLocked(std::chrono::steady_clock::time_point now) {
  if (!lockedUntil_) return std::nullopt;
  if (now >= *lockedUntil_) {
    lockedUntil_.reset();
    wrongInARow_ = 0;
    return std::nullopt;
  }
  if (now - lastLockNotice_ < kPasswordPause) return PasswordOutcome::throttled;
  lastLockNotice_ = now;
  return PasswordOutcome::lockedOut;
}

PasswordOutcome PasswordGate::checkLocked(std::string_view password) {
  const auto now = clock_.steadyNow();
  if (auto locked = lockOutLocked(now)) return *locked;
  if (lastFailure_ && now - *lastFailure_ < kPasswordPause) return PasswordOutcome::throttled;
  switch (check_(password)) {
    case PasswordVerdict::right:
      wrongInARow_ = 0;
      return PasswordOutcome::released;
    case PasswordVerdict::unusable:
      lastFailure_ = now;  // answered like a wrong one, so paced like one (but it guesses nothing)
      return PasswordOutcome::unusable;
    case PasswordVerdict::wrong: break;
  }
  lastFailure_ = now;
  if (++wrongInARow_ < kMaxWrongInARow) return PasswordOutcome::wrong;
  lockedUntil_ = now + kLockOutPause;
  lastLockNotice_ = now;
  return PasswordOutcome::lockedOut;
}

}  // namespace tavelo::agente::features::protections
