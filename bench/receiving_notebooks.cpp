#include "bench/receiving_notebooks.h"

#include "bench/pushed_file_check.h"
#include "proto/msg.h"

namespace tavelo::bench {

namespace {
constexpr std::chrono::seconds kHeartbeatEvery{10};
constexpr std::chrono::milliseconds kHeartbeatLimit{8000};
}  // namespace

ReceivingNotebooks::ReceivingNotebooks(net::Runtime& runtime, const Target& target, int count, std::string name,
                                       std::string_view expected)
    : name_(std::move(name)), expected_(expected) {
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    if (auto conn = dialNotebook(runtime, target, index, "arquivos"))
      connections_.push_back(std::move(conn));
  }
  for (const auto& conn : connections_) threads_.emplace_back([this, conn] { readAll(*conn); });
  threads_.emplace_back([this] { beatHearts(); });
}

ReceivingNotebooks::~ReceivingNotebooks() {
  {
    std::lock_guard lock(mu_);
    closing_ = true;
  }
  changed_.notify_all();
  for (const auto& conn : connections_) conn->close();
  for (auto& thread : threads_) thread.join();
}

void ReceivingNotebooks::readAll(net::WsClientConnection& conn) {
  PushedFileCheck check(name_, expected_);
  std::string payload;
  net::MessageKind kind;
  while (!check.complete() && !check.failed() && !conn.read(payload, kind)) {
    if (kind == net::MessageKind::text)
      check.onText(payload);
    else
      check.onBinary(payload);
  }
  {
    std::lock_guard lock(mu_);
    if (check.complete()) {
      ++complete_;
      lastComplete_ = Clock::now();
    } else {
      ++failed_;  // failed, or the connection ended first
    }
  }
  changed_.notify_all();
  while (!conn.read(payload, kind)) {}  // what else comes stays read until the end
}

void ReceivingNotebooks::beatHearts() {
  proto::Msg heartbeat;
  heartbeat.T = "hb";
  const std::string text = proto::encode(heartbeat);
  std::unique_lock lock(mu_);
  while (!changed_.wait_for(lock, kHeartbeatEvery, [this] { return closing_; })) {
    lock.unlock();
    for (const auto& conn : connections_) (void)conn->write(text, net::MessageKind::text, kHeartbeatLimit);
    lock.lock();
  }
}

std::optional<ReceivingNotebooks::Clock::time_point> ReceivingNotebooks::waitAllComplete(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  const int all = connected();
  changed_.wait_for(lock, limit, [&] { return complete_ == all || failed_ > 0; });
  if (complete_ != all) return std::nullopt;
  return lastComplete_;
}

int ReceivingNotebooks::completeCount() const {
  std::lock_guard lock(mu_);
  return complete_;
}

int ReceivingNotebooks::failedCount() const {
  std::lock_guard lock(mu_);
  return failed_;
}

}  // namespace tavelo::bench
