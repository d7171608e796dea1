#pragma once
// Work that must wait a little before it runs (a setting pushed a few seconds after a notebook
// connected). One thread keeps the due times and hands each job to the workers when it is due,
// so no worker sleeps and nothing waits on a notebook. At most `limit` jobs wait at once; a
// further one is dropped with a log line (a storm of reconnects cannot pile work up).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "professor/link/poster.h"

namespace tavelo::professor {

class DelayedJobs {
 public:
  // `what` names the jobs in the log line of a drop.
  DelayedJobs(Poster post, std::string what, std::size_t limit = 4096);
  ~DelayedJobs();
  DelayedJobs(const DelayedJobs&) = delete;
  DelayedJobs& operator=(const DelayedJobs&) = delete;

  void after(std::chrono::milliseconds delay, std::function<void()> job);

 private:
  void run(std::stop_token stop);

  const Poster post_;
  const std::string what_;
  const std::size_t limit_;
  std::mutex mu_;
  std::condition_variable_any wake_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> jobs_;
  bool dropLogged_ = false;
  std::jthread thread_;  // last: it reads the members above
};

}  // namespace tavelo::professor
