#pragma once
// How many identifiers the console has never seen may register from one address per minute. A
// notebook invents its identifier, so without a limit one student could fill the console's list
// and its saved file with made-up notebooks. A whole lab may sit behind one address (a school's
// NAT) and connect at once the first time, so each address has a first allowance the size of a
// large lab; after it, new identifiers trickle in at a steady rate, refilling the allowance, and
// any turned away come in later, as agents keep reconnecting. The registry's own cap still bounds
// what all addresses together can add.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::professor {

inline constexpr int kNewIdsFirstAllowance = 1000;
inline constexpr int kNewIdsPerMinute = 60;
// Records the console keeps (and saves in its list of known notebooks), far above any school's
// count; a new identifier past it replaces the notebook that has been offline longest.
inline constexpr std::size_t kKnownNotebooksLimit = 2000;

class NewIdLimit {
 public:
  using SteadyClock = std::chrono::steady_clock;

  struct Verdict {
    bool admitted = true;
    bool firstRefusal = false;  // the first refusal of this address in a minute: worth a log line
  };

  // Counts one new identifier from `ip` at `now`.
  Verdict admit(const std::string& ip, SteadyClock::time_point now);
  // Addresses remembered: those whose allowance is not whole again, once more than a thousand are.
  std::size_t addresses() const;

 private:
  // One address's allowance, as a bucket of identifiers refilled at kNewIdsPerMinute.
  struct Allowance {
    double left = kNewIdsFirstAllowance;
    SteadyClock::time_point refilledAt;
    std::optional<SteadyClock::time_point> refusalLoggedAt;
  };
  static void refill(Allowance& allowance, SteadyClock::time_point now);
  void forgetRefilled(SteadyClock::time_point now);

  mutable std::mutex mu_;
  std::map<std::string, Allowance, std::less<>> allowances_;
};

}  // namespace tavelo::professor
