#include "agente/session/task_runner.h"

namespace tavelo::agente {

void TaskRunner::start(Task task) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(mu_);
  if (stopped_) return;
  std::erase_if(running_, [](const Running& r) { return r.done->load(); });
  running_.push_back({std::jthread([task = std::move(task), done](std::stop_token stop) {
                        task(stop);
                        *done = true;
                      }),
                      done});
}

void TaskRunner::stopAll() {
  std::vector<Running> running;
  {
    std::lock_guard lock(mu_);
    stopped_ = true;
    running.swap(running_);
  }
  for (auto& r : running) r.thread.request_stop();
  running.clear();  // joins outside the lock, so a stopping task may still call start()
}

}  // namespace tavelo::agente
