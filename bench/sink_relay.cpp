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

std::vector<ClaimedConnection> SinkRelay::claimIdle() {
  std::vector<Peer> peers;
  {
    std::lock_guard lock(mu_);
    peers = peers_;
  }
  std::vector<ClaimedConnection> claimed;
  for (const Peer& peer : peers) {
    auto connection = peer.connection.lock();
    if (connection && !peer.busy->exchange(true)) claimed.push_back({std::move(connection), peer.busy});
  }
  return claimed;
}

int SinkRelay::relay(const std::shared_ptr<const std::string>& message, net::MessageKind kind) {
  const auto claimed = claimIdle();
  for (const ClaimedConnection& peer : claimed)
    peer.connection->writeAsync(message, kind, kFrameWriteLimit,
                                [busy = peer.busy](std::error_code) { busy->store(false); });
  return static_cast<int>(claimed.size());
}

}  // namespace tavelo::bench
