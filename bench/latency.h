#pragma once
// Response times of one kind of request, summarised as percentiles.
#include <chrono>
#include <cstddef>
#include <vector>

namespace tavelo::bench {

class LatencySamples {
 public:
  void add(std::chrono::nanoseconds d) { samples_.push_back(d.count()); }
  void merge(const LatencySamples& other);
  std::size_t count() const { return samples_.size(); }
  // The nearest-rank percentile (fraction 0.5 for p50, 0.99 for p99) in milliseconds; 0 when
  // there are no samples.
  double percentileMs(double fraction) const;

 private:
  std::vector<long long> samples_;  // nanoseconds
};

}  // namespace tavelo::bench
