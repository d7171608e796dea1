#pragma once
// How many identifiers the console has never seen may register from one address per minute. A
// notebook invents its identifier, so without a limit one student could fill the console's list
// and its saved file with made-up notebooks. A classroom behind one address (a school's NAT) has a
// few dozen notebooks; the limit lets a whole one in within the first minute, and any left over
// come in a minute later, as agents keep reconnecting.
#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace tavelo::professor {

inline constexpr int kNewIdsPerMinute = 60;
// Records the console keeps (and saves in its list of known notebooks), far above any school's
// count; a new identifier past it replaces the notebook that has been offline longest.
inline constexpr std::size_t kKnownNotebooksLimit = 2000;

class NewIdLimit {
 public:
  using SteadyClock = std::chrono::steady_clock;

  struct Verdict {
    bool admitted = true;
    bool firstRefusal = false;  // the first refusal of this address in its minute: worth a log line
  };

  // Counts one new identifier from `ip` at `now`.
  Verdict admit(const std::string& ip, SteadyClock::time_point now);
  // Addresses remembered: those seen within the last minute, once more than a thousand are.
  std::size_t addresses() const;

 private:
  struct Window {
    SteadyClock::time_point start;
    int count = 0;
  };
  void forgetExpired(SteadyClock::time_point now);

  mutable std::mutex mu_;
  std::map<std::string, Window, std::less<>> windows_;
};

}  // namespace tavelo::professor
