#pragma once
// A process's resident memory sampled every few milliseconds on a thread of its own, so a peak
// that lasts only while a transfer runs is seen.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace tavelo::bench {

struct RssFigures {
  std::int64_t beforeKb = 0, peakKb = 0, afterKb = 0;
};

class RssSampler {
 public:
  explicit RssSampler(pid_t pid);  // samples "before" at once
  ~RssSampler();
  RssSampler(const RssSampler&) = delete;
  RssSampler& operator=(const RssSampler&) = delete;

  // Stops sampling; "after" is sampled now.
  RssFigures finish();

 private:
  void sample();

  const pid_t pid_;
  std::int64_t beforeKb_ = 0;
  std::atomic<std::int64_t> peakKb_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tavelo::bench
