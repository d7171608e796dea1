#include "professor/link/delayed_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

struct Ran {
  std::mutex mu;
  std::vector<int> order;
  std::vector<std::chrono::steady_clock::duration> after;
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  std::function<void()> job(int n) {
    return [this, n] {
      std::lock_guard lock(mu);
      order.push_back(n);
      after.push_back(std::chrono::steady_clock::now() - start);
    };
  }
  std::size_t count() {
    std::lock_guard lock(mu);
    return order.size();
  }
};

bool waitFor(Ran& ran, std::size_t n) {
  for (int i = 0; i < 200 && ran.count() < n; ++i) std::this_thread::sleep_for(10ms);
  return ran.count() >= n;
}

TEST(DelayedJobs, RunsEachJobNoSoonerThanItsDelayInDueOrder) {
  Ran ran;
  DelayedJobs jobs([](std::function<void()> job) { job(); }, "teste");
  jobs.after(300ms, ran.job(3));
  jobs.after(100ms, ran.job(1));  // due sooner than the one already waiting
  jobs.after(200ms, ran.job(2));
  ASSERT_TRUE(waitFor(ran, 3));
  EXPECT_EQ(ran.order, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(ran.after[0], 100ms);
  EXPECT_GE(ran.after[2], 300ms);
}

TEST(DelayedJobs, DropsJobsBeyondItsLimitAndThoseStillWaitingWhenItGoes) {
  Ran ran;
  {
    DelayedJobs jobs([](std::function<void()> job) { job(); }, "teste", 2);
    jobs.after(50ms, ran.job(1));
    jobs.after(50ms, ran.job(2));
    jobs.after(50ms, ran.job(3));  // over the limit
    ASSERT_TRUE(waitFor(ran, 2));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ran.count(), 2u);
    jobs.after(10s, ran.job(4));  // room again once the others ran; never due while it lives
  }
  EXPECT_EQ(ran.count(), 2u);
}

}  // namespace
