#pragma once
// A count of a store's changes, for whoever keeps something derived from the store (the panel's
// cards): read the revision before reading the store, and derive again once it moved. A change
// is counted after it is made, so a reader that sees the new count also sees the change; one
// that reads the store during a change and keeps the old count derives again next time.
#include <atomic>
#include <cstdint>

namespace tavelo {

class Revision {
 public:
  std::uint64_t current() const { return count_.load(std::memory_order_acquire); }
  void changed() { count_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  std::atomic<std::uint64_t> count_{0};
};

}  // namespace tavelo
