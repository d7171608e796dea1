#include "professor/features/schedules/schedules_push.h"

#include <chrono>

#include "proto/schedules.h"

namespace tavelo::professor {

namespace {

std::int64_t unixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

void SchedulePusher::push(const AgentPtr& agent) {
  std::lock_guard order(orderMu_);
  StoredSchedules stored = store_.read();
  if (stored.present) (void)agent->send(proto::toAgendaCommand(unixNow(), stored.list));  // only queues
}

void SchedulePusher::pushAll() {
  for (const auto& agent : registry_.all()) {
    if (!agent->with([](const AgentState& s) { return s.conn != nullptr; })) continue;
    post_([this, agent] { push(agent); });
  }
}

}  // namespace tavelo::professor
