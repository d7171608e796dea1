#pragma once
// TLS WebSocket client with a caller-supplied certificate check (the agent pins the console's
// certificate instead of validating a chain). Reads and writes are blocking calls made from
// ordinary threads; the socket itself lives on the runtime's I/O threads.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "net/runtime.h"
#include "net/ws_server.h"

namespace tavelo::net {

struct WsClientOptions {
  std::string host;    // name or address literal
  std::uint16_t port = 0;
  std::string target;  // path and query, e.g. "/agent?token=..."
  std::chrono::milliseconds handshakeLimit{8000};  // TCP connect + TLS + upgrade
  int minTlsVersion = 0x0303;                      // TLS 1.2
  // Checks the DER bytes of the first certificate the server presents (empty when it presented
  // none). Returns an error text to refuse the connection before any upgrade request is sent.
  std::function<std::optional<std::string>(std::string_view der)> checkPeer;
  std::size_t maxMessage = 0;  // 0: no cap
  // The local address to dial from (an IP literal), when the route's own choice will not do;
  // empty: the system chooses.
  std::string localAddress;
  // The network interface an IPv4 connection must leave through (its index); 0: the routes choose.
  std::uint32_t bindInterface = 0;
  // A shorter limit for the TCP connect alone, within handshakeLimit; 0: handshakeLimit only.
  std::chrono::milliseconds connectLimit{0};
  // Ends the dial after the TLS handshake and checkPeer, sending nothing: a probe of who answers.
  // Success then leaves `connection` empty with no error.
  bool tlsOnly = false;
};

struct DialResult;

class WsClientConnection : public WsConnection {
 public:
  // Blocks until a whole message arrives or the connection fails (no time limit). One reader at a
  // time (another concurrent read fails with operation_in_progress); it may run concurrently with
  // a write from another thread. close() from any thread ends a blocked read.
  virtual std::error_code read(std::string& payload, MessageKind& kind) = 0;
};

struct DialResult {
  std::shared_ptr<WsClientConnection> connection;
  std::error_code error;
  std::string errorText;  // the refusal from checkPeer, or a description of `error`
  std::string localIp;    // the address the connection left from, once connected
};

// Blocks until connected, refused or failed (bounded by handshakeLimit). Must not be called on an
// I/O thread. Errors: timed_out; permission_denied with checkPeer's text as errorText; for a
// refused upgrade errorText reads "websocket: upgrade recusado: HTTP <status>: <body>".
DialResult dial(Runtime& runtime, const WsClientOptions& options);

}  // namespace tavelo::net
