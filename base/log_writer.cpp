#include "base/log_writer.h"

#include <string_view>

namespace tavelo::logging {

LogWriter::LogWriter(std::unique_ptr<LogOutput> output, std::size_t queueBytes)
    : output_(std::move(output)), queueBytes_(queueBytes), thread_([this](std::stop_token stop) { run(stop); }) {}

LogWriter::~LogWriter() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void LogWriter::push(std::string_view line) {
  {
    std::lock_guard lock(mu_);
    if (queued_.size() + line.size() > queueBytes_) {
      ++dropped_;
    } else {
      queued_ += line;
      ++queuedLines_;
      ++accepted_;
    }
  }
  // Woken per line: readers of the log see a line within moments of the event.
  wake_.notify_one();
}

bool LogWriter::drain(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mu_);
  const std::uint64_t target = accepted_;
  return written_.wait_until(lock, deadline, [&] { return done_ >= target; });
}

// The queued lines, plus a line about the ones that did not fit: they came after all of them.
std::string LogWriter::takeBatch(std::size_t& lines) {
  std::string batch;
  batch.swap(queued_);
  lines = queuedLines_;
  queuedLines_ = 0;
  if (dropped_) {
    batch += stampedLine("log: " + std::to_string(dropped_) + " linhas descartadas");
    dropped_ = 0;
  }
  return batch;
}

void LogWriter::run(std::stop_token stop) {
  std::unique_lock lock(mu_);
  for (;;) {
    wake_.wait(lock, stop, [&] { return !queued_.empty() || dropped_ > 0; });
    if (queued_.empty() && dropped_ == 0) return;  // asked to stop, nothing left to write
    std::size_t lines = 0;
    const std::string batch = takeBatch(lines);
    lock.unlock();
    output_->write(batch);
    lock.lock();
    done_ += lines;
    written_.notify_all();
  }
}

}  // namespace tavelo::logging
