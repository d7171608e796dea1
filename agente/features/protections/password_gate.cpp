#include "agente/features/protections/password_gate.h"

namespace tavelo::agente::features::protections {

PasswordOutcome PasswordGate::attempt(std::string_view password) {
  std::lock_guard lock(mu_);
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
