#pragma once
// Notebooks that read every message the console sends them, each on its own reader thread, and
// note when a text message carrying the marker of the current round arrived: how long a command
// takes to reach a whole room.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/sim_notebook.h"
#include "net/runtime.h"

namespace tavelo::bench {

class ListeningNotebooks {
 public:
  using Clock = std::chrono::steady_clock;

  // Dials `count` notebooks; those that could not connect are left out.
  ListeningNotebooks(net::Runtime& runtime, const Target& target, int count);
  ~ListeningNotebooks();  // closes every connection
  ListeningNotebooks(const ListeningNotebooks&) = delete;
  ListeningNotebooks& operator=(const ListeningNotebooks&) = delete;

  int connected() const { return static_cast<int>(connections_.size()); }
  // Starts a round: from now on, a text message holding `marker` counts as arrived.
  void expect(std::string marker);
  // Waits until every notebook had the round's message or `limit` passed; the moment the last
  // one did, when all did.
  std::optional<Clock::time_point> waitAllArrived(std::chrono::milliseconds limit);
  // Every notebook says it is alive, as an agent does every 10 s, when that much time has passed
  // since they last did: the console ends a connection that stays silent for 30 s. Between rounds.
  void heartbeatWhenDue();

 private:
  void readAll(net::WsClientConnection& conn);

  std::vector<std::shared_ptr<net::WsClientConnection>> connections_;
  std::vector<std::thread> threads_;
  mutable std::mutex mu_;
  std::condition_variable changed_;
  std::string marker_;
  int arrived_ = 0;
  Clock::time_point lastArrival_{};
  Clock::time_point lastHeartbeat_ = Clock::now();
};

}  // namespace tavelo::bench
