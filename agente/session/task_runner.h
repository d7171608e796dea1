#pragma once
// Owned background tasks: each runs on a std::jthread that sees a stop token, and every task is
// stopped and joined before the runner (and whatever its tasks captured) goes away.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace tavelo::agente {

class TaskRunner {
 public:
  using Task = std::function<void(std::stop_token)>;

  TaskRunner() = default;
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;
  ~TaskRunner() { stopAll(); }

  // Runs `task` on a thread of its own; finished tasks are reaped on the way. After stopAll()
  // a task is not started.
  void start(Task task);
  // Requests every task to stop and joins them; tasks should pause with stop-aware sleeps.
  void stopAll();

 private:
  struct Running {
    std::jthread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mu_;
  std::vector<Running> running_;
  bool stopped_ = false;
};

}  // namespace tavelo::agente
