#pragma once
// What every classroom activity does with the room: list the notebooks in name order, send an
// activity command only to agents new enough to understand it, and read and answer the panel's
// JSON requests.
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "net/http_server.h"
#include "professor/features/notebooks/display_names.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

inline constexpr std::size_t kActivityBodyLimit = 65536;

struct NotebookRow {
  std::string id;
  std::string name;  // the teacher's name for it, else its host name
  AgentPtr agent;
};

struct SendResult {
  std::vector<std::string> reached;
  int outdated = 0;  // connected, but too old for activity commands
};

class ActivityRoom {
 public:
  ActivityRoom(Registry& registry, const DisplayNames& names) : registry_(registry), names_(names) {}

  // Every known notebook, online or not, in name order.
  std::vector<NotebookRow> notebooks() const;
  // Sends `msg` to the connected notebooks among `ids` (all connected ones when empty) whose agent
  // understands activities; a failed send counts nowhere.
  SendResult sendToCurrent(const std::vector<std::string>& ids, const proto::Msg& msg) const;
  // The same in two steps, for an activity that must know whom it asks before it sends: the
  // connected, current notebooks among `ids` (and how many are outdated), then the sends.
  std::pair<std::vector<AgentPtr>, int> currentTargets(const std::vector<std::string>& ids) const;
  static std::vector<std::string> sendEach(const std::vector<AgentPtr>& agents, const proto::Msg& msg);
  // The display name of one notebook.
  std::string nameOf(const AgentPtr& agent) const;
  Registry& registry() const { return registry_; }

 private:
  Registry& registry_;
  const DisplayNames& names_;
};

// The request's JSON object; nothing when the body is missing, too long or not an object.
std::optional<json::Json> readActivityBody(const net::HttpRequest& request);
net::HttpResponse badActivityJson();
// {"enviados":n,"antigos":m}
net::HttpResponse sentReply(const SendResult& sent);
net::HttpResponse okReply();

}  // namespace tavelo::professor
