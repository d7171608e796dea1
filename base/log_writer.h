#pragma once
// Hands log lines to an output on a thread of its own, so that a thread that logs never waits
// on a disk or a terminal. The queue is bounded: a line that does not fit is dropped and
// counted, and the writer says how many it lost as soon as it catches up.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "base/log_output.h"

namespace tavelo::logging {

class LogWriter {
 public:
  // About ten thousand lines of a busy classroom: room for a burst, small next to the program.
  static constexpr std::size_t kDefaultQueueBytes = 1 << 20;

  explicit LogWriter(std::unique_ptr<LogOutput> output, std::size_t queueBytes = kDefaultQueueBytes);
  // Writes what is still queued, however long the output takes.
  ~LogWriter();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Queues one whole line (see stampedLine) and wakes the writer; never waits for the output.
  void push(std::string_view line);
  // Waits until every line queued before the call was written, but not past `deadline`.
  // True when they all were.
  bool drain(std::chrono::steady_clock::time_point deadline);

 private:
  void run(std::stop_token stop);
  std::string takeBatch(std::size_t& lines);

  std::unique_ptr<LogOutput> output_;
  const std::size_t queueBytes_;
  std::mutex mu_;
  std::condition_variable_any wake_;
  std::condition_variable written_;
  std::string queued_;           // whole lines, oldest first
  std::size_t queuedLines_ = 0;
  std::size_t dropped_ = 0;      // lines lost since the last batch
  std::uint64_t accepted_ = 0;   // lines ever queued
  std::uint64_t done_ = 0;       // lines ever handed to the output
  std::jthread thread_;          // last: starts once the members above exist, stops before they go
};

}  // namespace tavelo::logging
