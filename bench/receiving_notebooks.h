#pragma once
// Notebooks a file is pushed to: each on its own connection and reader thread, checking every byte
// as it arrives and noting when the whole file was there. They send the agent's heartbeat every
// 10 s, so a long transfer never looks like a silent notebook.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/sim_notebook.h"
#include "net/runtime.h"

namespace tavelo::bench {

class ReceivingNotebooks {
 public:
  using Clock = std::chrono::steady_clock;

  // Dials `count` notebooks; those that could not connect are left out. `expected` must outlive it.
  ReceivingNotebooks(net::Runtime& runtime, const Target& target, int count, std::string name,
                     std::string_view expected);
  ~ReceivingNotebooks();  // closes every connection
  ReceivingNotebooks(const ReceivingNotebooks&) = delete;
  ReceivingNotebooks& operator=(const ReceivingNotebooks&) = delete;

  int connected() const { return static_cast<int>(connections_.size()); }
  // Waits until every connected notebook has the whole file, one has failed, or `limit` passed;
  // when they all have it, the moment the last one did.
  std::optional<Clock::time_point> waitAllComplete(std::chrono::milliseconds limit);
  int completeCount() const;
  int failedCount() const;

 private:
  void readAll(net::WsClientConnection& conn);
  void beatHearts();

  const std::string name_;
  const std::string_view expected_;
  std::vector<std::shared_ptr<net::WsClientConnection>> connections_;
  std::vector<std::thread> threads_;
  mutable std::mutex mu_;
  std::condition_variable changed_;
  int complete_ = 0, failed_ = 0;
  Clock::time_point lastComplete_{};
  bool closing_ = false;
};

}  // namespace tavelo::bench
