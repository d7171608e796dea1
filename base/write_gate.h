#pragma once
// Serialises writes to one connection in arrival order. Waiters give up after their own time
// limit; a try-only caller (a frame relay) never waits and never jumps the queue.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

namespace tavelo {

class WriteGate {
 public:
  // Waits its turn; false when `limit` passes first (the place in the queue is given up).
  bool acquire(std::chrono::milliseconds limit);
  // Takes the gate only when it is free and nobody is waiting.
  bool tryAcquire();
  void release();

  // Holds the gate for a scope once acquired.
  class Hold {
   public:
    explicit Hold(WriteGate& gate) : gate_(&gate) {}
    Hold(Hold&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
      if (gate_) gate_->release();
    }

   private:
    WriteGate* gate_;
  };

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::uint64_t> queue_;
  std::uint64_t nextTicket_ = 0;
  bool held_ = false;
};

}  // namespace tavelo
