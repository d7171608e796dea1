#pragma once
// The release by the teacher's password typed on the notebook: one attempt at a time on one
// throttle clock, so a failed attempt holds off the next one for 2 s whichever task it comes on.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "agente/platform/platform.h"

namespace tavelo::agente::features::protections {

enum class PasswordVerdict { right, wrong, unusable };
enum class PasswordOutcome { released, wrong, throttled, unusable };

inline constexpr std::chrono::seconds kPasswordPause{2};

class PasswordGate {
 public:
  using Check = std::function<PasswordVerdict(std::string_view password)>;
  PasswordGate(IClock& clock, Check check) : clock_(clock), check_(std::move(check)) {}

  // Checks the password unless the last failure was less than kPasswordPause ago.
  PasswordOutcome attempt(std::string_view password);

 private:
  IClock& clock_;
  Check check_;
  std::mutex mu_;  // held through the check: a second attempt waits and then sees its outcome
  std::optional<std::chrono::steady_clock::time_point> lastFailure_;
};

}  // namespace tavelo::agente::features::protections
