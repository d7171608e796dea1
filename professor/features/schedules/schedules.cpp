#include "professor/features/schedules/schedules.h"

#include "professor/app/data_names.h"
#include "professor/features/schedules/schedules_api.h"

namespace tavelo::professor {

void registerSchedules(FeatureContext& context) {
  auto& store = context.own<ScheduleStore>(context.dataDir / data_names::kSchedules);
  auto& pusher = context.own<SchedulePusher>(store, context.registry, context.post);
  context.hub.onConnect([&pusher](const AgentPtr& agent) { pusher.push(agent); });
  context.panel.route("/api/agenda", kScheduleBodyLimit,
                      [&store, &pusher](const net::HttpRequest& r) { return apiSchedules(r, store, pusher); },
                      RouteKind::mayBlock, "agenda");
}

}  // namespace tavelo::professor
