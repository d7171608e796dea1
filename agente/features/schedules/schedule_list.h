#pragma once
// The routine list the console pushes ("agenda"), as the notebook keeps it in "agenda.json":
// each routine's timing, the notebooks it is meant for, the dates it skips and its steps.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::agente::features::schedules {

// One step: `Act` at `Off` minutes from the routine's moment (negative: before).
struct agStep {
  std::int64_t Off = 0;
  std::string Act;
  std::string Text;

  bool operator==(const agStep&) const = default;
};

// One routine. `Kind` "once" runs at `At` (the console's clock); "daily", "weekdays" and "days"
// (week days in `Days`, 0 = Sunday) at `Time` of the notebook's local day. Any other kind never
// runs. Empty `Targets`: every notebook.
struct agSched {
  std::string ID;
  std::string Name;
  std::string Kind;
  std::int64_t At = 0;
  std::string Time;
  std::vector<std::int64_t> Days;
  std::vector<agStep> Steps;
  std::vector<std::string> Targets;
  std::vector<std::string> Skip;  // local dates, "2026-03-09"

  bool operator==(const agSched&) const = default;
};

// The pushed list: `Now` is the console's clock when it sent it, `Skew` this notebook's clock
// minus `Now` when it arrived.
struct agendaMsg {
  std::int64_t Now = 0;
  std::int64_t Skew = 0;
  std::vector<agSched> List;

  bool operator==(const agendaMsg&) const = default;
};

// Keys matched without regard to case, unknown keys ignored, a null or missing field empty;
// nothing when the text is not such an object or a field has another type.
std::optional<agendaMsg> parseAgendaMsg(std::string_view text);
// Two-space indented; `skew` left out when 0.
std::string formatAgendaMsg(const agendaMsg& msg);

// The actions a step may carry out; a step with any other is inert.
bool isRoutineAction(std::string_view act);

struct HourMinute {
  int hour = 0;
  int minute = 0;
};
// `Time` read like "%d:%d" (spaces before a number and anything after the minutes ignored),
// hours 0 to 23 and minutes 0 to 59; nothing otherwise.
std::optional<HourMinute> hhmm(std::string_view text);

}  // namespace tavelo::agente::features::schedules
