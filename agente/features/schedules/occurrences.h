#pragma once
// When a routine happens, by this notebook's clock and local calendar.
#include <ctime>
#include <string>
#include <vector>

#include "agente/features/schedules/schedule_list.h"

namespace tavelo::agente::features::schedules {

// The routine's moments to consider at `now`: for "once", `At` moved by `skew` into this
// notebook's clock; for the repeating kinds, today's and tomorrow's local date at `Time` (seconds
// 0) where the kind counts that day (tomorrow, so that steps before a moment just after midnight
// run on the evening before). The skew never moves a repeating kind: it follows the local clock.
std::vector<std::time_t> agOccurrences(std::time_t now, std::int64_t skew, const agSched& routine);

// The local date of a moment as "2026-03-09".
std::string localDate(std::time_t moment);

}  // namespace tavelo::agente::features::schedules
