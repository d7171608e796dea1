#pragma once
// One simulated notebook: its own TLS WebSocket connection to the console (or the sink), the
// hello a real agent sends, then whatever the fleet tells it to send. It never reads: what the
// console sends it (the capture mode) stays in the socket buffer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/runtime.h"
#include "net/ws_client.h"
#include "proto/msg.h"

namespace tavelo::bench {

struct Target {
  std::uint16_t port = 0;
  std::string token;
  // Every notebook dials from 127.0.0.1, as a lab behind one NAT address does; otherwise each
  // dials from its own loopback address, as notebooks on a school network do.
  bool oneAddress = false;
};

// The identity of notebook number `index`, the same in every run.
std::string notebookId(std::uint32_t index);
std::string hostName(std::uint32_t index);
// The loopback address notebook number `index` dials from when notebooks have addresses of their
// own: one of 127.16.0.1 … 127.16.255.250, which Linux routes to the loopback interface.
std::string sourceAddress(std::uint32_t index);
// The heartbeat a real agent sends every 10 s.
std::string heartbeatText();
// The hello a real agent sends; `phase` stands in its user name.
proto::Msg helloOf(const std::string& id, const std::string& host, const std::string& phase);

// Notebook number `index`'s connection that has said hello with `phase` as its user name; null
// when the dial or the hello failed.
std::shared_ptr<net::WsClientConnection> dialNotebook(net::Runtime& runtime, const Target& target, std::uint32_t index,
                                                      const std::string& phase);

enum class SendOutcome { sent, offline, dropped, closedOnPurpose };

class SimNotebook {
 public:
  SimNotebook(std::uint32_t index, bool live);

  std::uint32_t index() const { return index_; }
  const std::string& id() const { return id_; }
  bool live() const { return live_; }
  bool connected() const;

  // Dials and says hello with `phase` as its user name, so the console's list tells which
  // connection it last registered. False when the connection or the hello failed.
  bool connect(net::Runtime& runtime, const Target& target, const std::string& phase);
  // One message on the current connection. A failed write closes the connection: it counts as
  // dropped unless drop() took the connection away meanwhile.
  SendOutcome send(std::string_view message, net::MessageKind kind);
  // Closes the connection on purpose, as a notebook losing its network would.
  void drop();

  // Frames are numbered from 1 per notebook; the sender records the last one written.
  std::uint64_t lastSeqSent() const { return lastSeqSent_; }
  void setLastSeqSent(std::uint64_t seq) { lastSeqSent_ = seq; }

 private:
  std::shared_ptr<net::WsClientConnection> take();

  const std::uint32_t index_;
  const bool live_;
  const std::string id_, host_;
  mutable std::mutex mu_;  // guards conn_ only; never held across a write
  std::shared_ptr<net::WsClientConnection> conn_;
  std::atomic<std::uint64_t> lastSeqSent_{0};
};

}  // namespace tavelo::bench
