#include "professor/features/activities/awaited_answers.h"

#include "base/log.h"

namespace tavelo::professor {

namespace {
constexpr std::chrono::minutes kLogEvery{1};
}  // namespace

void AwaitedAnswers::asked(const std::vector<std::string>& ids, Clock::time_point now) {
  std::lock_guard lock(mu_);
  std::erase_if(due_, [&](const auto& entry) { return entry.second <= now; });
  std::erase_if(refusals_, [&](const auto& entry) { return entry.second.loggedAt + kLogEvery <= now && !entry.second.dropped; });
  for (const std::string& id : ids) due_[id] = now + window_;
}

void AwaitedAnswers::closeAll() {
  std::lock_guard lock(mu_);
  due_.clear();
}

bool AwaitedAnswers::take(const std::string& id, Clock::time_point now) {
  std::lock_guard lock(mu_);
  auto it = due_.find(id);
  if (it != due_.end() && now < it->second) {
    due_.erase(it);
    return true;
  }
  if (it != due_.end()) due_.erase(it);
  noteRefusalLocked(id, now);
  return false;
}

// Logging under the lock is fine: the log only queues the line.
void AwaitedAnswers::noteRefusalLocked(const std::string& id, Clock::time_point now) {
  Refusals& r = refusals_[id];
  ++r.dropped;
  if (r.loggedAt != Clock::time_point{} && now < r.loggedAt + kLogEvery) return;
  logging::logf("%s de %s sem pedido descartado (%d desde a ultima linha)", what_.c_str(), id.c_str(), r.dropped);
  r.loggedAt = now;
  r.dropped = 0;
}

SendResult askCurrent(const ActivityRoom& room, AwaitedAnswers& awaited, const std::vector<std::string>& ids,
                      const proto::Msg& request) {
  auto [targets, outdated] = room.currentTargets(ids);
  std::vector<std::string> asked;
  for (const AgentPtr& agent : targets) asked.push_back(agent->id());
  awaited.asked(asked, AwaitedAnswers::Clock::now());
  return {ActivityRoom::sendEach(targets, request), outdated};
}

}  // namespace tavelo::professor
