#pragma once
// N simulated notebooks and the threads that drive them: a few dialers that connect them all at
// once, and a few senders that pace every notebook's frames and heartbeats evenly over time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/sim_notebook.h"
#include "net/runtime.h"

namespace tavelo::bench {

struct FleetPlan {
  int notebooks = 40;
  int live = 0;  // how many of them stream live frames instead of thumbnails
  double fps = 1;
  double liveFps = 5;
  int senders = 4;
};

struct FleetCounters {
  std::uint64_t framesSent = 0;
  std::uint64_t bytesSent = 0;
  std::uint64_t refused = 0;  // dials or hellos that failed
  std::uint64_t dropped = 0;  // established connections that failed under a write
};

class Fleet {
 public:
  // `thumbJpeg` and `liveJpeg` are the pictures every frame carries (each stamped on its way).
  Fleet(net::Runtime& runtime, Target target, FleetPlan plan, std::string thumbJpeg, std::string liveJpeg);
  ~Fleet();  // stops streaming and closes every connection
  Fleet(const Fleet&) = delete;
  Fleet& operator=(const Fleet&) = delete;

  // Dials every notebook that has no connection, many at a time, each saying hello with `phase`.
  // Returns how many are connected afterwards.
  std::size_t connectAll(const std::string& phase);
  // Frames and heartbeats until stopStreaming() or until `limit` has passed.
  void startStreaming(std::chrono::seconds limit);
  void stopStreaming();
  // Every notebook closes its connection at once.
  void dropAll();

  FleetCounters counters() const;
  const std::vector<std::unique_ptr<SimNotebook>>& notebooks() const { return notebooks_; }

 private:
  std::size_t shardCount() const;
  void sendLoop(std::size_t shard, std::chrono::steady_clock::time_point hardStop);
  void tally(SendOutcome outcome, std::size_t bytes, bool frame);

  net::Runtime& runtime_;
  const Target target_;
  const FleetPlan plan_;
  const std::string thumbJpeg_, liveJpeg_;
  std::vector<std::unique_ptr<SimNotebook>> notebooks_;

  std::mutex mu_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::vector<std::thread> senders_;

  std::atomic<std::uint64_t> framesSent_{0}, bytesSent_{0}, refused_{0}, dropped_{0};
};

}  // namespace tavelo::bench
