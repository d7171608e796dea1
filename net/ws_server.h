#pragma once
// TLS WebSocket server: one path, a check of the upgrade request by the application, a read
// deadline per message and a size cap. Messages are delivered to a per-connection session on an
// I/O thread; writes are blocking calls made from worker threads.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "net/runtime.h"

namespace tavelo::net {

struct TlsIdentity {
  std::string certPem;
  std::string keyPem;
};

struct UpgradeRequest {
  std::string target;    // path and query as received (never log it: it may carry a secret)
  std::string remoteIp;  // host part of the peer's address
};

struct Refusal {
  int status = 403;
  std::string body;
};

enum class MessageKind { text, binary };

class WsConnection {
 public:
  virtual ~WsConnection() = default;
  virtual const std::string& remoteIp() const = 0;
  // Writes one whole message and blocks until it is written, has failed, or `limit` has passed.
  // A failure or time-out shuts the connection down (the stream is unusable afterwards), which
  // ends its read loop. Must not be called on an I/O thread; callers serialise their writes
  // (a second write while one is in progress fails at once with operation_in_progress).
  // Errors: std::errc::timed_out (limit passed; the payload is no longer referenced on return),
  // operation_in_progress, resource_deadlock_would_occur (called on an I/O thread),
  // not_connected (already closed), or the socket/TLS/WebSocket error of the failed write.
  virtual std::error_code write(std::string_view payload, MessageKind kind,
                                std::chrono::milliseconds limit) = 0;
  // Starts writing one whole message and returns at once; `done` runs on an I/O thread (it must
  // not block) once the message is written, has failed, or `limit` has passed. A failure or
  // time-out shuts the connection down, as with write(). One write at a time: start the next from
  // `done` (or after it). The payload is kept until then.
  // Errors: std::errc::timed_out, not_connected (already closed), or the write's own error.
  virtual void writeAsync(std::shared_ptr<const std::string> payload, MessageKind kind,
                          std::chrono::milliseconds limit, std::function<void(std::error_code)> done) = 0;
  // Closes the connection abruptly; safe from any thread, any number of times.
  virtual void close() = 0;
};

// Receives one connection's messages, in order, on an I/O thread. Must not block.
class WsSession {
 public:
  virtual ~WsSession() = default;
  // Returns false to close the connection. `payload` is the whole message in the read buffer; a
  // session that keeps the message may move the string out instead of copying it (the next read
  // then starts a buffer of its own), and whatever is left is cleared for the next message.
  virtual bool onMessage(std::string& payload, MessageKind kind) = 0;
  // A message grew past the server's message cap: it was read only up to the cap (`sizeSoFar`)
  // and the connection closes.
  virtual void onOversized(std::size_t sizeSoFar, MessageKind kind) = 0;
  // Called once when the connection has ended, whatever the cause.
  virtual void onClose() = 0;
};

class WsHandler {
 public:
  virtual ~WsHandler() = default;
  // Called for a request on the served path before the upgrade; a refusal is sent as a plain
  // text reply and the connection is closed. Runs on an I/O thread (keep it quick). Other paths
  // never reach it (they get "404 page not found"); a request that passes but is not a WebSocket
  // upgrade, or that carries a body, gets 400. The upgrade request's header is read into 8 KiB.
  virtual std::optional<Refusal> check(const UpgradeRequest& request) = 0;
  virtual std::unique_ptr<WsSession> open(std::shared_ptr<WsConnection> connection) = 0;
};

// Connections that have not finished their upgrade. A school may reach the console through one NAT
// address with hundreds of notebooks that all reconnect at once (after a power cut, or when the
// console restarts), so an address gets a few handshakes at a time and the rest wait their turn
// in line instead of being refused; the line is long enough for a 500-notebook school. A TLS
// handshake costs a few milliseconds, so 16 at a time clear such a line in a second or two, while
// one hostile address holds at most its line, each place for the handshake limit. Past the total
// (over every address) new connections are closed at once until the phase drains.
struct PreAuthLimits {
  std::size_t handshakesPerAddress = 16;
  std::size_t perAddress = 512;  // in handshake or waiting
  std::size_t total = 1024;
};

struct WsServerOptions {
  std::string path = "/agent";
  // From the accept to the end of the upgrade request, the wait in line included.
  std::chrono::milliseconds handshakeLimit{10000};
  std::chrono::milliseconds readLimit{30000};       // per message, counted from the read's start
  std::size_t maxMessage = 64u << 20;
  int minTlsVersion = 0x0303;  // TLS 1.2
  PreAuthLimits preAuth;
};

// Destroy the server before the Runtime: the destructor stops accepting, closes every
// connection and waits until each session's onClose has run (it must not run on an I/O thread).
// Connections the application still holds must be released before the Runtime goes away.
class WsServer {
 public:
  WsServer(Runtime& runtime, TlsIdentity identity, WsServerOptions options, WsHandler& handler);
  ~WsServer();
  // Binds and listens on "host:port" (":port" for every interface). A bad identity or address
  // is returned as an error.
  std::error_code listen(const std::string& address);
  // Accepts connections in the background; onFailure runs (on a worker) if accepting stops.
  void start(std::function<void(std::error_code)> onFailure);
  std::uint16_t port() const;  // the bound port (useful with port 0)

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavelo::net
