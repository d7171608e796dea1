// The helper's tasks: each sees its stop, and none outlives the runner.
#include "agente/session/task_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tavelo::agente {
namespace {

using namespace std::chrono_literals;

TEST(TaskRunner, StopsAndJoinsEveryTaskBeforeItGoesAway) {
  std::atomic<int> running{0}, finished{0};
  {
    TaskRunner tasks;
    for (int i = 0; i < 3; ++i)
      tasks.start([&](std::stop_token stop) {
        ++running;
        std::mutex mu;
        std::condition_variable_any cv;
        std::unique_lock lock(mu);
        cv.wait_for(lock, stop, 10s, [] { return false; });  // until stopped, at most 10 s
        ++finished;
      });
    for (int i = 0; i < 500 && running < 3; ++i) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(running, 3);
    EXPECT_EQ(finished, 0);
  }
  EXPECT_EQ(finished, 3) << "the runner's end waited for every task";
}

TEST(TaskRunner, StartsNothingOnceStopped) {
  TaskRunner tasks;
  tasks.stopAll();
  std::atomic<bool> ran{false};
  tasks.start([&](std::stop_token) { ran = true; });
  tasks.stopAll();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace tavelo::agente
