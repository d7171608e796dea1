#include "professor/link/known_machines.h"

#include "base/files.h"
#include "base/json.h"

namespace tavelo::professor {

std::string formatMachines(const std::vector<AgentPtr>& agents) {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const AgentPtr& agent : agents) {
    agent->with([&](AgentState& s) {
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
      s.lastSeen = TimePoint(std::chrono::seconds(seen));
    });
    out.push_back(std::move(agent));
  }
  return out;
}

void KnownMachines::load() {
  auto text = readFile(file_);
  if (!text) return;
  for (AgentPtr& agent : parseMachines(*text)) registry_.insert(std::move(agent));
}

void KnownMachines::saveSoon() {
  if (pending_.exchange(true)) return;
  post_([this] {
    pending_ = false;  // changes from now on ask for another save
    saveNow();
  });
}

void KnownMachines::saveNow() {
  std::lock_guard lock(saveMu_);
  (void)writeFileAtomic(file_, formatMachines(registry_.all()), kModePublic);  // failures are not reported
}

}  // namespace tavelo::professor
