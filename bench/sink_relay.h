#pragma once
// The sink's half of the window-sharing baseline: every connection it accepted, and a relay that
// writes one message to each of them that is not busy writing, as the console's relay does, so
// the two are measured doing the same work on the same network layer.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ws_server.h"

namespace tavelo::bench {

// A connection the caller may write to until it stores false in `busy`.
struct ClaimedConnection {
  std::shared_ptr<net::WsConnection> connection;
  std::shared_ptr<std::atomic<bool>> busy;
};

class SinkRelay {
 public:
  void add(std::shared_ptr<net::WsConnection> connection);
  // Starts writing `message` to every idle connection; the number it went to.
  int relay(const std::shared_ptr<const std::string>& message, net::MessageKind kind = net::MessageKind::binary);
  // Every open connection that was idle, now marked busy: one writer at a time per connection.
  std::vector<ClaimedConnection> claimIdle();

 private:
  struct Peer {
    std::weak_ptr<net::WsConnection> connection;
    std::shared_ptr<std::atomic<bool>> busy;
  };
  std::mutex mu_;
  std::vector<Peer> peers_;
};

}  // namespace tavelo::bench
