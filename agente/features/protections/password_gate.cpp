#include "agente/features/protections/password_gate.h"

namespace tavelo::agente::features::protections {

bool PasswordGate::submit(PasswordAttempt attempt) {
  std::lock_guard lock(queueMu_);
  if (waiting_.size() >= kMaxWaitingAttempts) return false;
  waiting_.push_back(std::move(attempt));
  return true;
}

std::optional<std::pair<PasswordAttempt, PasswordOutcome>> PasswordGate::checkNext() {
  std::lock_guard lock(mu_);  // the oldest is taken and checked before any later one
  PasswordAttempt next;
  {
    std::lock_guard queue(queueMu_);
    if (waiting_.empty()) return std::nullopt;
    next = std::move(waiting_.front());
    waiting_.pop_front();
  }
  PasswordOutcome outcome = checkLocked(next.password);
  return std::pair{std::move(next), outcome};
}

PasswordOutcome PasswordGate::checkLocked(std::string_view password) {
  if (lastFailure_ && clock_.steadyNow() - *lastFailure_ < kPasswordPause) return PasswordOutcome::throttled;
  switch (check_(password)) {
    case PasswordVerdict::right: return PasswordOutcome::released;
    case PasswordVerdict::unusable: return PasswordOutcome::unusable;
    case PasswordVerdict::wrong: break;
  }
  lastFailure_ = clock_.steadyNow();
  return PasswordOutcome::wrong;
}

}  // namespace tavelo::agente::features::protections
