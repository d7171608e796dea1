#include "agente/features/schedules/occurrences.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/local_time.h"

namespace tavelo::agente::features::schedules {

namespace {

bool countsOn(const agSched& routine, int weekday) {
  if (routine.Kind == "daily") return true;
  if (routine.Kind == "weekdays") return weekday >= 1 && weekday <= 5;
  if (routine.Kind == "days") return std::find(routine.Days.begin(), routine.Days.end(), weekday) != routine.Days.end();
  return false;
}

std::vector<std::time_t> once(const agSched& routine, std::int64_t skew) {
  std::int64_t moment = 0;
  if (routine.At <= 0 || __builtin_add_overflow(routine.At, skew, &moment)) return {};
  if (moment > std::numeric_limits<std::time_t>::max()) return {};
  return {static_cast<std::time_t>(moment)};
}

}  // namespace

std::vector<std::time_t> agOccurrences(std::time_t now, std::int64_t skew, const agSched& routine) {
  if (routine.Kind == "once") return once(routine, skew);
  if (routine.Kind != "daily" && routine.Kind != "weekdays" && routine.Kind != "days") return {};
  auto time = hhmm(routine.Time);
  if (!time) return {};
  std::vector<std::time_t> moments;
  const std::tm today = localTime(now);
  for (int ahead : {0, 1}) {
    std::tm day = today;
    day.tm_mday += ahead;
    day.tm_hour = time->hour;
    day.tm_min = time->minute;
    day.tm_sec = 0;
    const std::time_t moment = fromLocalTime(day);
    if (moment == static_cast<std::time_t>(-1)) continue;
    // The day's own weekday, from its date: the moment may have moved an hour at a clock change.
    std::tm date = today;
    date.tm_mday += ahead;
    date.tm_hour = 12;
    if (countsOn(routine, localTime(fromLocalTime(date)).tm_wday)) moments.push_back(moment);
  }
  return moments;
}

std::string localDate(std::time_t moment) {
  const std::tm t = localTime(moment);
  char text[40];  // room for any int the calendar fields could hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  return text;
}

}  // namespace tavelo::agente::features::schedules
