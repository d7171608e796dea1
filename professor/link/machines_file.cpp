#include "professor/link/machines_file.h"

#include <chrono>

#include "base/json.h"

namespace tavelo::professor {

std::string formatMachines(const std::vector<AgentPtr>& agents) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const AgentPtr& agent : agents) {
    agent->with([&](const AgentState& s) {
      json::OrderedJson macs = s.info.Macs.empty() ? json::OrderedJson(nullptr) : json::OrderedJson(s.info.Macs);
      doc[agent->id()] = {{"host", s.info.Host},
                          {"via", s.info.Via},
                          {"user", s.info.User},
                          {"ip", s.ip},
                          {"macs", std::move(macs)},
                          {"seen", std::chrono::duration_cast<std::chrono::seconds>(s.lastSeen.time_since_epoch()).count()}};
    });
  }
  return json::dumpIndented(doc);
}

namespace {

// A "seen" time the clock cannot hold (a damaged or hand-edited file) reads as never seen:
// converting it would overflow.
TimePoint seenTime(std::int64_t seconds) {
  constexpr std::int64_t kLimit = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count();
  if (seconds > kLimit || seconds < -kLimit) return TimePoint{};
  return TimePoint(std::chrono::seconds(seconds));
}

}  // namespace

std::vector<AgentPtr> parseMachines(std::string_view text) {
  std::vector<AgentPtr> out;
  auto doc = json::parse(text);
  if (!doc || !doc->is_object()) return out;
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (!it->is_object() || it.key().empty()) continue;
    auto agent = std::make_shared<Agent>(it.key());
    std::int64_t seen = 0;
    agent->with([&](AgentState& s) {
      s.info.ID = it.key();
      json::readString(*it, "host", s.info.Host);
      json::readString(*it, "user", s.info.User);
      json::readStringList(*it, "macs", s.info.Macs);
      json::readString(*it, "via", s.info.Via);
      json::readString(*it, "ip", s.ip);
      json::readInt(*it, "seen", seen);
      s.lastSeen = seenTime(seen);
    });
    out.push_back(std::move(agent));
  }
  return out;
}

}  // namespace tavelo::professor
