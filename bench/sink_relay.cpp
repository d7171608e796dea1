#include "bench/sink_relay.h"

#include <chrono>

namespace tavelo::bench {

namespace {
constexpr std::chrono::milliseconds kFrameWriteLimit{3000};  // the console's limit for a window frame
}  // namespace

void SinkRelay::add(std::shared_ptr<net::WsConnection> connection) {
  std::lock_guard lock(mu_);
  std::erase_if(peers_, [](const Peer& p) { return p.connection.expired(); });
  peers_.push_back({connection, std::make_shared<std::atomic<bool>>(false)});
}

int SinkRelay::relay(const std::shared_ptr<const std::string>& message) {
  std::vector<Peer> peers;
  {
    std::lock_guard lock(mu_);
    peers = peers_;
  }
  int written = 0;
  for (const Peer& peer : peers) {
    auto connection = peer.connection.lock();
    if (!connection || peer.busy->exchange(true)) continue;
    ++written;
    connection->writeAsync(message, net::MessageKind::binary, kFrameWriteLimit,
                           [busy = peer.busy](std::error_code) { busy->store(false); });
  }
  return written;
}

}  // namespace tavelo::bench
