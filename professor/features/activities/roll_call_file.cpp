#include "professor/features/activities/roll_call_file.h"

#include "base/json.h"
#include "professor/features/activities/activity_text.h"

namespace tavelo::professor {

std::string formatRollCall(const std::map<std::string, RollCallEntry>& entries) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [id, e] : entries) doc[id] = json::OrderedJson{{"nome", e.name}, {"turma", e.group}, {"em", e.at}};
  return json::dumpCompact(doc);
}

std::map<std::string, RollCallEntry> parseRollCall(std::string_view text, std::time_t today) {
  std::map<std::string, RollCallEntry> entries;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return entries;
  for (const auto& [id, item] : doc->items()) {
    if (!item.is_object()) continue;
    RollCallEntry e;
    json::readString(item, "nome", e.name);
    json::readString(item, "turma", e.group);
    json::readInt(item, "em", e.at);
    e.name = cleanActivityText(e.name, kRollCallNameMax);
    e.group = cleanActivityText(e.group, kRollCallGroupMax);
    if (!e.name.empty() && sameLocalDay(static_cast<std::time_t>(e.at), today)) entries[id] = std::move(e);
  }
  return entries;
}

}  // namespace tavelo::professor
