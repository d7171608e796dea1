#include "bench/baseline_replies.h"

#include <vector>

#include "bench/sim_notebook.h"
#include "professor/agent_view.h"

namespace tavelo::bench {

std::string baselineAgentsReply(int notebooks, const std::string& phase) {
  const professor::TimePoint now = professor::Clock::now();
  std::vector<professor::AgentView> views;
  views.reserve(static_cast<std::size_t>(notebooks));
  for (int i = 0; i < notebooks; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    professor::AgentState state;
    state.info = helloOf(notebookId(index), hostName(index), phase);
    state.ip = "127.0.0.1";
    state.lastSeen = state.frameAt = now;
    professor::AgentView view = professor::makeAgentView(state.info.ID, state, "", now);
    view.online = true;  // a record is online while it has a connection; this one stands for one
    views.push_back(std::move(view));
  }
  professor::sortAgentViews(views);
  return professor::formatAgentViews(views);
}

}  // namespace tavelo::bench
