#pragma once
// Internal to net/: one TLS WebSocket connection (ws_conn.cpp), shared by the server
// (ws_server.cpp) and the client (ws_client.cpp). Everything that touches the stream runs on the connection's strand
// (the executor of its socket); blocking callers post onto it and wait.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <boost/beast/websocket/stream.hpp>

#include "net/detail.h"
#include "net/tls_types.h"
#include "net/ws_client.h"

namespace tavelo::net {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

using WsStream = websocket::stream<TlsStream>;

// Serves as WsConnection on the server and as WsClientConnection on the client (read() is only
// meant for the client: on the server the read loop owns the reading side).
class WsConn final : public WsClientConnection, public std::enable_shared_from_this<WsConn> {
 public:
  // socket's executor must be a strand; it becomes the connection's strand.
  WsConn(Runtime::Impl& rt, Tcp::socket socket, std::shared_ptr<TlsContext> tls);

  const std::string& remoteIp() const override { return remoteIp_; }
  std::error_code write(std::string_view payload, MessageKind kind, Millis limit) override;
  void writeAsync(std::shared_ptr<const std::string> payload, MessageKind kind, Millis limit,
                  std::function<void(std::error_code)> done) override;
  void close() override;
  std::error_code read(std::string& payload, MessageKind& kind) override;

  // --- on the strand only ---
  void closeNow();  // abrupt: shuts the TCP socket down and closes it; idempotent
  bool isClosed() const { return closed_; }
  bool timedOut() const { return timedOut_; }  // closed by the deadline
  Tcp::socket& socket() { return beast::get_lowest_layer(ws); }

  Runtime::Impl& rt;
  std::shared_ptr<TlsContext> tls;  // must outlive the stream's SSL object
  asio::any_io_executor strand;
  WsStream ws;
  Deadline deadline;       // handshake limit, then the per-read limit on the server
  Deadline writeDeadline;  // the limit of the asynchronous write in progress
  std::string remoteIp_;
  std::optional<Tcp::resolver> resolver;  // client: cancelled by closeNow

 private:
  bool closed_ = false;
  bool timedOut_ = false;
  bool writeTimedOut_ = false;
  std::atomic<bool> writing_{false};
  Completion writeDone_;
  std::atomic<bool> reading_{false};
  Completion readDone_;
  bool lastText_ = false;  // written on the strand before readDone_ completes
};

}  // namespace tavelo::net
