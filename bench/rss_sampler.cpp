#include "bench/rss_sampler.h"

#include <algorithm>
#include <chrono>

#include "bench/proc_stats.h"

namespace tavelo::bench {

namespace {
constexpr std::chrono::milliseconds kEvery{5};
}  // namespace

RssSampler::RssSampler(pid_t pid) : pid_(pid), beforeKb_(residentKbOf(pid).value_or(0)), peakKb_(beforeKb_) {
  thread_ = std::thread([this] {
    while (!stop_) {
      sample();
      std::this_thread::sleep_for(kEvery);
    }
  });
}

RssSampler::~RssSampler() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void RssSampler::sample() {
  const std::int64_t now = residentKbOf(pid_).value_or(0);
  std::int64_t peak = peakKb_;
  while (now > peak && !peakKb_.compare_exchange_weak(peak, now)) {}
}

RssFigures RssSampler::finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  sample();
  return {beforeKb_, peakKb_, residentKbOf(pid_).value_or(0)};
}

}  // namespace tavelo::bench
