#include "agente/features/schedules/schedule_list.h"

#include <array>
#include <cctype>

#include "base/json.h"

namespace tavelo::agente::features::schedules {

namespace {

using json::Json;

constexpr std::array<std::string_view, 11> kActions{
    "msg", "closewin", "block", "unblock", "url", "run", "mute", "unmute", "logoff", "restart", "shutdown",
};

bool readIntList(const Json& object, std::string_view key, std::vector<std::int64_t>& out) {
  const Json* v = json::member(object, key);
  if (!v || v->is_null()) return true;
  if (!v->is_array()) return false;
  std::vector<std::int64_t> list;
  for (const Json& item : *v) {
    std::int64_t n = 0;
    if (item.is_null() || !json::readInt(Json{{"n", item}}, "n", n)) return false;
    list.push_back(n);
  }
  out = std::move(list);
  return true;
}

// Each element of the array `key` read by `read`; a null or missing member is an empty list.
template <class T, class Read>
bool readObjectList(const Json& object, std::string_view key, std::vector<T>& out, Read read) {
  const Json* v = json::member(object, key);
  if (!v || v->is_null()) return true;
  if (!v->is_array()) return false;
  for (const Json& item : *v) {
    T element;
    if (!item.is_object() || !read(item, element)) return false;
    out.push_back(std::move(element));
  }
  return true;
}

bool readStep(const Json& o, agStep& s) {
  return json::readInt(o, "off", s.Off) && json::readString(o, "act", s.Act) && json::readString(o, "text", s.Text);
}

bool readRoutine(const Json& o, agSched& r) {
  return json::readString(o, "id", r.ID) && json::readString(o, "name", r.Name) && json::readString(o, "kind", r.Kind) &&
         json::readInt(o, "at", r.At) && json::readString(o, "time", r.Time) && readIntList(o, "days", r.Days) &&
         readObjectList(o, "steps", r.Steps, readStep) && json::readStringList(o, "targets", r.Targets) &&
         json::readStringList(o, "skip", r.Skip);
}

json::OrderedJson routineJson(const agSched& r) {
  json::OrderedJson steps = json::OrderedJson::array();
  for (const agStep& s : r.Steps) steps.push_back({{"off", s.Off}, {"act", s.Act}, {"text", s.Text}});
  return {{"id", r.ID},     {"name", r.Name},   {"kind", r.Kind},       {"at", r.At},     {"time", r.Time},
          {"days", r.Days}, {"steps", steps},   {"targets", r.Targets}, {"skip", r.Skip}};
}

// A whole number at `i` ("%d": blanks first, then an optional sign and digits); advances `i`.
std::optional<int> readNumber(std::string_view text, std::size_t& i) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t first = i;
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    if (value < 1000) value = value * 10 + (text[i] - '0');  // anything larger is out of range anyway
  if (i == first) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::optional<agendaMsg> parseAgendaMsg(std::string_view text) {
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return std::nullopt;
  agendaMsg msg;
  if (!json::readInt(*doc, "now", msg.Now) || !json::readInt(*doc, "skew", msg.Skew) ||
      !readObjectList(*doc, "list", msg.List, readRoutine))
    return std::nullopt;
  return msg;
}

std::string formatAgendaMsg(const agendaMsg& msg) {
  json::OrderedJson doc{{"now", msg.Now}};
  if (msg.Skew != 0) doc["skew"] = msg.Skew;
  json::OrderedJson list = json::OrderedJson::array();
  for (const agSched& r : msg.List) list.push_back(routineJson(r));
  doc["list"] = std::move(list);
  return json::dumpIndented(doc);
}

bool isRoutineAction(std::string_view act) {
  for (std::string_view known : kActions)
    if (act == known) return true;
  return false;
}

std::optional<HourMinute> hhmm(std::string_view text) {
  std::size_t i = 0;
  auto hour = readNumber(text, i);
  if (!hour || i >= text.size() || text[i] != ':') return std::nullopt;
  ++i;
  auto minute = readNumber(text, i);
  if (!minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return std::nullopt;
  return HourMinute{*hour, *minute};
}

}  // namespace tavelo::agente::features::schedules
