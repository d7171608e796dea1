#include "professor/features/activities/activity_room.h"

#include <algorithm>

#include "professor/features/activities/activity_text.h"
#include "professor/panel/cmd_api.h"
#include "proto/version.h"

namespace tavelo::professor {

std::string ActivityRoom::nameOf(const AgentPtr& agent) const {
  const std::string host = agent->with([](const AgentState& s) { return s.info.Host; });
  return names_.displayName(agent->id(), host);
}

std::vector<NotebookRow> ActivityRoom::notebooks() const {
  std::vector<NotebookRow> rows;
  for (const AgentPtr& agent : registry_.all()) rows.push_back({agent->id(), nameOf(agent), agent});
  std::sort(rows.begin(), rows.end(), [](const NotebookRow& a, const NotebookRow& b) { return nameSortsBefore(a.name, b.name); });
  return rows;
}

std::pair<std::vector<AgentPtr>, int> ActivityRoom::currentTargets(const std::vector<std::string>& ids) const {
  std::pair<std::vector<AgentPtr>, int> result{{}, 0};
  for (const AgentPtr& agent : targets(registry_, ids, "")) {
    const std::string version = agent->with([](const AgentState& s) { return s.info.Ver; });
    if (version.empty() || !proto::versionAtLeast(version, proto::kActivitiesMinVersion)) ++result.second;
    else result.first.push_back(agent);
  }
  return result;
}

std::vector<std::string> ActivityRoom::sendEach(const std::vector<AgentPtr>& agents, const proto::Msg& msg) {
  std::vector<std::string> reached;
  const EncodedMsg encoded = encodeOnce(msg);
  for (const AgentPtr& agent : agents)
    if (!agent->send(encoded)) reached.push_back(agent->id());
  return reached;
}

SendResult ActivityRoom::sendToCurrent(const std::vector<std::string>& ids, const proto::Msg& msg) const {
  auto [current, outdated] = currentTargets(ids);
  return SendResult{sendEach(current, msg), outdated};
}

std::optional<json::Json> readActivityBody(const net::HttpRequest& request) {
  if (request.bodyTooLarge) return std::nullopt;
  auto body = json::parse(request.body);
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

net::HttpResponse badActivityJson() { return net::HttpResponse::text(400, "json invalido"); }

net::HttpResponse sentReply(const SendResult& sent) {
  return net::HttpResponse::json(json::dumpCompact(json::OrderedJson{{"enviados", sent.reached.size()}, {"antigos", sent.outdated}}));
}

net::HttpResponse okReply() { return net::HttpResponse::json(R"({"ok":true})"); }

}  // namespace tavelo::professor
