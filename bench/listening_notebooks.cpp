#include "bench/listening_notebooks.h"

namespace tavelo::bench {

namespace {
constexpr std::chrono::seconds kHeartbeatEvery{10};  // an agent's
constexpr std::chrono::milliseconds kWriteLimit{5000};
}  // namespace

ListeningNotebooks::ListeningNotebooks(net::Runtime& runtime, const Target& target, int count) {
  for (int i = 0; i < count; ++i)
    if (auto conn = dialNotebook(runtime, target, static_cast<std::uint32_t>(i), "comandos"))
      connections_.push_back(std::move(conn));
  for (const auto& conn : connections_) threads_.emplace_back([this, conn] { readAll(*conn); });
}

ListeningNotebooks::~ListeningNotebooks() {
  for (const auto& conn : connections_) conn->close();
  for (auto& thread : threads_) thread.join();
}

void ListeningNotebooks::expect(std::string marker) {
  std::lock_guard lock(mu_);
  marker_ = std::move(marker);
  arrived_ = 0;
}

void ListeningNotebooks::readAll(net::WsClientConnection& conn) {
  std::string payload;
  net::MessageKind kind;
  while (!conn.read(payload, kind)) {
    if (kind != net::MessageKind::text) continue;
    const auto now = Clock::now();
    std::lock_guard lock(mu_);
    if (marker_.empty() || payload.find(marker_) == std::string::npos) continue;
    lastArrival_ = now;
    // Only the last arrival wakes the waiter: a wake-up per notebook would load the very threads
    // whose arrivals are being timed.
    if (++arrived_ == connected()) changed_.notify_all();
  }
}

std::optional<ListeningNotebooks::Clock::time_point> ListeningNotebooks::waitAllArrived(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  const int all = connected();
  if (!changed_.wait_for(lock, limit, [&] { return arrived_ >= all; })) return std::nullopt;
  return lastArrival_;
}

void ListeningNotebooks::heartbeatWhenDue() {
  if (Clock::now() - lastHeartbeat_ < kHeartbeatEvery) return;
  const std::string text = heartbeatText();
  for (const auto& conn : connections_) (void)conn->write(text, net::MessageKind::text, kWriteLimit);
  lastHeartbeat_ = Clock::now();
}

}  // namespace tavelo::bench
