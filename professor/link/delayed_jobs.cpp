#include "professor/link/delayed_jobs.h"

#include <utility>

#include "base/log.h"

namespace tavelo::professor {

DelayedJobs::DelayedJobs(Poster post, std::string what, std::size_t limit)
    : post_(std::move(post)), what_(std::move(what)), limit_(limit),
      thread_([this](std::stop_token stop) { run(stop); }) {}

DelayedJobs::~DelayedJobs() {
  thread_.request_stop();
  wake_.notify_all();
}

void DelayedJobs::after(std::chrono::milliseconds delay, std::function<void()> job) {
  {
    std::lock_guard lock(mu_);
    if (jobs_.size() >= limit_) {
      if (!std::exchange(dropLogged_, true)) logging::logf("%s: muitos envios esperando; este foi descartado", what_.c_str());
      return;
    }
    jobs_.emplace(std::chrono::steady_clock::now() + delay, std::move(job));
  }
  wake_.notify_one();
}

void DelayedJobs::run(std::stop_token stop) {
  std::unique_lock lock(mu_);
  while (!stop.stop_requested()) {
    if (jobs_.empty()) {
      wake_.wait(lock, stop, [&] { return !jobs_.empty(); });
      continue;
    }
    const auto due = jobs_.begin()->first;
    if (std::chrono::steady_clock::now() < due) {
      // Woken early by a new job: it may be due sooner, so look again.
      wake_.wait_until(lock, stop, due, [&] { return jobs_.begin()->first < due; });
      continue;
    }
    auto job = std::move(jobs_.begin()->second);
    jobs_.erase(jobs_.begin());
    if (jobs_.empty()) dropLogged_ = false;
    lock.unlock();
    post_(std::move(job));
    lock.lock();
  }
}

}  // namespace tavelo::professor
