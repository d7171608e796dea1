#pragma once
// The notebook's routines: the list the console last pushed (with the clock difference measured
// when it arrived), which steps are due at a moment of this notebook's clock, and the done map
// that lets each step run at most once per routine, date and position. Both survive restarts in
// the data folder: "agenda.json" and "agenda_state.json".
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agente/features/schedules/schedule_list.h"

namespace tavelo::agente::features::schedules {

// A step is due from its time until this long after it; a notebook off or asleep meanwhile skips it.
inline constexpr std::int64_t kDueWindowSeconds = 90;
// Done-map entries older than this are forgotten.
inline constexpr std::int64_t kDoneKeptSeconds = 259200;

struct agDue {
  agSched s;
  agStep st;
};

class Agenda {
 public:
  // `self`: this notebook's agent identifier, for the routines' targets.
  Agenda(const std::filesystem::path& dataDir, std::string self);

  // Reads both files (missing or unreadable ones mean an empty list or done map).
  void loadAgenda();
  // Replaces the list with the pushed one, measuring the skew at `receivedAt` (this notebook's
  // clock); the old list stays when the text does not read. The done map is kept, so a list
  // pushed again never repeats what already ran.
  void agendaSet(std::string_view text, std::time_t receivedAt);
  // The steps that became due at `now`, in the order found, each recorded as done.
  std::vector<agDue> agendaTick(std::time_t now);

  // What is in force, for tests.
  agendaMsg current();
  std::map<std::string, std::int64_t> done();

 private:
  void collectDue(const agSched& routine, std::time_t now, std::vector<agDue>& due);

  const std::filesystem::path listFile_, stateFile_;
  const std::string self_;
  std::mutex mu_;  // the agenda mutex: msg_ and done_; never held over a file write
  agendaMsg msg_;
  std::map<std::string, std::int64_t> done_;
};

}  // namespace tavelo::agente::features::schedules
