#pragma once
// Sends notebooks the saved routine list: when one connects and after every save, each push
// stamped with the console's clock at that moment. Reading and queuing happen under one lock,
// so an older list can never land after a newer one; queuing never waits on a socket.
#include <mutex>

#include "professor/features/schedules/schedule_store.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

class SchedulePusher {
 public:
  SchedulePusher(ScheduleStore& store, Registry& registry, const Poster& post)
      : store_(store), registry_(registry), post_(post) {}

  // Queues the list for the notebook; nothing before the first save.
  void push(const AgentPtr& agent);
  // A push for every connected notebook, each on a worker.
  void pushAll();

 private:
  ScheduleStore& store_;
  Registry& registry_;
  const Poster& post_;
  std::mutex orderMu_;  // taken before the schedule lock; nothing else under it
};

}  // namespace tavelo::professor
