// TLS WebSocket client: dial (resolve, connect, TLS, peer check, upgrade).
#include <optional>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "net/tls_client.h"
#include "net/ws_client.h"
#include "net/ws_conn.h"

namespace tavelo::net {

using asio::awaitable;
constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

namespace {

constexpr std::size_t kClientWriteBuffer = 16 * 1024;  // masking chunk = one full TLS record
constexpr Millis kDialSlack{200};  // the caller waits this much past handshakeLimit at most

struct DialState {
  Completion done;
  DialResult result;  // written before done completes

  // Not done inline in the coroutine: GCC 12 mishandles the destruction of braced temporaries
  // in coroutine bodies (seen as a shared_ptr released twice).
  void finish(std::shared_ptr<WsClientConnection> conn, std::error_code ec, std::string text) {
    result.connection = std::move(conn);
    result.error = ec;
    result.errorText = std::move(text);
    done.complete(ec);
  }
};

std::string describe(const std::error_code& ec) { return ec.message(); }

// Ends a failed dial; a connection the deadline closed reads as a timeout.
void failDial(WsConn& c, DialState& ds, std::error_code ec, std::string text) {
  if (c.timedOut()) {
    ec = std::make_error_code(std::errc::timed_out);
    text = "tempo esgotado ao conectar";
  }
  c.closeNow();
  ds.finish(nullptr, ec, text.empty() ? describe(ec) : std::move(text));
}

// The host as an IP literal, when it is one: no SNI then, and brackets around IPv6 in Host.
std::optional<asio::ip::address> ipLiteral(const std::string& host) {
  boost::system::error_code ec;
  auto literal = asio::ip::make_address(host, ec);
  if (ec) return std::nullopt;
  return literal;
}

// Note: no temporaries with destructors inside co_await expressions in these coroutines (GCC 12
// mishandles them). Each step returns false after failing the dial.

#ifndef IP_UNICAST_IF
#define IP_UNICAST_IF 50  // Linux's number; Windows headers define their own (31)
#endif

// Makes the socket's IPv4 traffic leave through one interface, whatever the routes say.
boost::system::error_code bindToInterface(Tcp::socket& socket, std::uint32_t index) {
  // The option takes the index in network byte order, on Windows as on Linux.
  const auto value = static_cast<int>(asio::detail::socket_ops::host_to_network_long(index));
  boost::system::error_code ec;
  socket.set_option(asio::detail::socket_option::integer<IPPROTO_IP, IP_UNICAST_IF>(value), ec);
  return ec;
}

// Opens the socket for one endpoint, with the local address and interface the options ask for.
boost::system::error_code prepareSocket(Tcp::socket& socket, const WsClientOptions& o, const Tcp::endpoint& remote) {
  boost::system::error_code ec;
  socket.open(remote.protocol(), ec);
  if (!ec && !o.localAddress.empty()) {
    const auto local = asio::ip::make_address(o.localAddress, ec);
    if (!ec) socket.bind(Tcp::endpoint(local, 0), ec);
  }
  if (!ec && o.bindInterface != 0) ec = bindToInterface(socket, o.bindInterface);
  return ec;
}

// Connects a prepared socket to the first resolved IPv4 endpoint (a bound socket cannot be
// reopened for the next endpoint, as the range form of async_connect does).
awaitable<boost::system::error_code> connectPrepared(WsConn& c, const WsClientOptions& o,
                                                     const Tcp::resolver::results_type& endpoints) {
  for (const auto& entry : endpoints) {
    const Tcp::endpoint remote = entry.endpoint();
    if (!remote.address().is_v4()) continue;
    if (auto ec = prepareSocket(c.socket(), o, remote)) co_return ec;
    auto [cec] = co_await c.socket().async_connect(remote, kAwait);
    co_return cec;
  }
  co_return asio::error::address_family_not_supported;
}

// Step 1: resolve and connect, trying each address until the deadline closes the connection.
awaitable<bool> connectTcp(WsConn& c, const WsClientOptions& o, DialState& ds) {
  c.resolver.emplace(c.strand);
  const std::string service = std::to_string(o.port);
  auto [rec, endpoints] =
      co_await c.resolver->async_resolve(o.host, service, Tcp::resolver::numeric_service, kAwait);
  c.resolver.reset();
  if (rec || c.isClosed()) {
    failDial(c, ds, toStd(rec ? rec : asio::error::operation_aborted), {});
    co_return false;
  }
  boost::system::error_code cec;
  if (o.localAddress.empty() && o.bindInterface == 0) {
    const auto stillOpen = [conn = &c](const boost::system::error_code&, const Tcp::endpoint&) {
      return !conn->isClosed();
    };
    auto [ec, ep] = co_await asio::async_connect(c.socket(), endpoints, stillOpen, kAwait);
    cec = ec;
  } else {
    cec = co_await connectPrepared(c, o, endpoints);
  }
  if (cec || c.isClosed()) {
    failDial(c, ds, toStd(cec ? cec : asio::error::operation_aborted), {});
    co_return false;
  }
  boost::system::error_code ignored;
  c.socket().set_option(Tcp::no_delay(true), ignored);
  c.remoteIp_ = remoteIpOf(c.socket());
  ds.result.localIp = localIpOf(c.socket());
  co_return true;
}

// Step 2: the TLS handshake, then the caller's check of the console's certificate.
awaitable<bool> secureChannel(WsConn& c, const WsClientOptions& o, DialState& ds) {
  const std::string serverName = ipLiteral(o.host) ? std::string() : o.host;  // SNI for names only
  const auto hec = co_await clientHandshake(c.ws.next_layer(), serverName);
  if (hec) {
    failDial(c, ds, toStd(hec), {});
    co_return false;
  }
  if (o.checkPeer) {
    if (auto refusal = o.checkPeer(peerCertificateDer(c.ws.next_layer()))) {
      failDial(c, ds, std::make_error_code(std::errc::permission_denied), *refusal);
      co_return false;
    }
  }
  co_return true;
}

// The reason a console declined the upgrade, from its status and the start of its body.
std::string upgradeRefusalText(const websocket::response_type& res) {
  std::string text = "websocket: upgrade recusado: HTTP " + std::to_string(res.result_int());
  std::string body = res.body().substr(0, 200);
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  if (!body.empty()) text += ": " + body;
  return text;
}

// Step 3: the WebSocket upgrade.
awaitable<bool> upgradeToWebSocket(WsConn& c, const WsClientOptions& o, DialState& ds) {
  const auto literal = ipLiteral(o.host);
  std::string hostHeader = literal && literal->is_v6() ? "[" + o.host + "]" : o.host;
  hostHeader += ":" + std::to_string(o.port);
  c.ws.auto_fragment(false);
  c.ws.write_buffer_bytes(kClientWriteBuffer);
  c.ws.read_message_max(o.maxMessage);  // 0: no cap
  websocket::response_type res;
  auto [wec] = co_await c.ws.async_handshake(res, hostHeader, o.target, kAwait);
  if (wec) {
    std::string text;
    if (wec == websocket::error::upgrade_declined && res.result_int() != 0) text = upgradeRefusalText(res);
    failDial(c, ds, toStd(wec), std::move(text));
    co_return false;
  }
  if (c.isClosed()) {
    failDial(c, ds, std::make_error_code(std::errc::timed_out), {});
    co_return false;
  }
  co_return true;
}

awaitable<void> dialFlow(std::shared_ptr<WsConn> c, WsClientOptions o,
                         std::shared_ptr<DialState> ds) {
  try {
    // One deadline for every step of the dial, shorter for the TCP connect when asked.
    const auto until = deadlineAfter(o.handshakeLimit);
    const bool shortConnect = o.connectLimit.count() > 0 && o.connectLimit < o.handshakeLimit;
    c->deadline.expireAt(shortConnect ? deadlineAfter(o.connectLimit) : until);
    if (!co_await connectTcp(*c, o, *ds)) co_return;
    if (shortConnect) c->deadline.expireAt(until);
    if (!co_await secureChannel(*c, o, *ds)) co_return;
    if (o.tlsOnly) {
      c->closeNow();
      ds->finish(nullptr, std::error_code(), std::string());
      co_return;
    }
    if (!co_await upgradeToWebSocket(*c, o, *ds)) co_return;
    c->deadline.disarm();
    ds->finish(c, std::error_code(), std::string());
  } catch (const std::exception& e) {
    failDial(*c, *ds, std::make_error_code(std::errc::io_error), e.what());
  }
}

}  // namespace

DialResult dial(Runtime& runtime, const WsClientOptions& options) {
  auto& rt = runtime.impl();
  if (rt.onIoThread()) {
    auto ec = std::make_error_code(std::errc::resource_deadlock_would_occur);
    return DialResult{nullptr, ec, "dial chamado numa thread de I/O"};
  }
  std::string tlsError;
  auto tls = makeClientTls(options.minTlsVersion, tlsError);
  if (!tls) return DialResult{nullptr, std::make_error_code(std::errc::invalid_argument), tlsError};

  auto c = std::make_shared<WsConn>(rt, Tcp::socket(asio::make_strand(rt.ioc)), std::move(tls));
  auto ds = std::make_shared<DialState>();
  asio::co_spawn(c->strand, dialFlow(c, options, ds), asio::detached);

  std::error_code result;
  bool stopped = false;
  const Millis limit = options.handshakeLimit < Millis::max() - kDialSlack
                          ? options.handshakeLimit + kDialSlack
                          : options.handshakeLimit;
  if (ds->done.waitFor(rt, limit, result, stopped)) {
    return ds->result;
  }
  // The flow is stuck somewhere the deadline cannot reach (a name lookup): give up on it.
  c->close();
  auto err = std::make_error_code(stopped ? std::errc::operation_canceled : std::errc::timed_out);
  return DialResult{nullptr, err, stopped ? "runtime parado" : "tempo esgotado ao conectar"};
}

}  // namespace tavelo::net
