// TLS WebSocket client: dial (resolve, connect, TLS, peer check, upgrade) and blocking reads.
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>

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

std::string peerCertificateDer(SSL* ssl) {
  X509* cert = SSL_get1_peer_certificate(ssl);
  if (!cert) return {};
  std::string der;
  const int len = i2d_X509(cert, nullptr);
  if (len > 0) {
    der.resize(static_cast<std::size_t>(len));
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    if (i2d_X509(cert, &p) != len) der.clear();
  }
  X509_free(cert);
  return der;
}

std::string describe(const std::error_code& ec) { return ec.message(); }

awaitable<void> dialFlow(std::shared_ptr<WsConn> c, WsClientOptions o,
                         std::shared_ptr<DialState> ds) {
  auto fail = [&](std::error_code ec, std::string text) {
    if (c->timedOut()) {
      ec = std::make_error_code(std::errc::timed_out);
      text = "tempo esgotado ao conectar";
    }
    c->closeNow();
    ds->finish(nullptr, ec, text.empty() ? describe(ec) : std::move(text));
  };
  try {
    // Note: no temporaries with destructors inside co_await expressions (GCC 12 mishandles them).
    c->deadline.expireAfter(o.handshakeLimit);
    c->resolver.emplace(c->strand);
    const std::string service = std::to_string(o.port);
    auto [rec, endpoints] =
        co_await c->resolver->async_resolve(o.host, service, Tcp::resolver::numeric_service, kAwait);
    c->resolver.reset();
    if (rec || c->isClosed()) {
      fail(toStd(rec ? rec : asio::error::operation_aborted), {});
      co_return;
    }
    // Stop trying further addresses once the deadline has closed the connection.
    const auto stillOpen = [conn = c.get()](const boost::system::error_code&,
                                            const Tcp::endpoint&) { return !conn->isClosed(); };
    auto [cec, ep] = co_await asio::async_connect(c->socket(), endpoints, stillOpen, kAwait);
    if (cec || c->isClosed()) {
      fail(toStd(cec ? cec : asio::error::operation_aborted), {});
      co_return;
    }
    boost::system::error_code ignored;
    c->socket().set_option(Tcp::no_delay(true), ignored);
    c->remoteIp_ = remoteIpOf(c->socket());

    SSL* ssl = c->ws.next_layer().native_handle();
    boost::system::error_code addrEc;
    auto literal = asio::ip::make_address(o.host, addrEc);
    if (addrEc) SSL_set_tlsext_host_name(ssl, o.host.c_str());  // SNI for names only
    auto [hec] = co_await c->ws.next_layer().async_handshake(ssl::stream_base::client, kAwait);
    if (hec) {
      fail(toStd(hec), {});
      co_return;
    }
    if (o.checkPeer) {
      if (auto refusal = o.checkPeer(peerCertificateDer(ssl))) {
        fail(std::make_error_code(std::errc::permission_denied), *refusal);
        co_return;
      }
    }

    std::string hostHeader = (!addrEc && literal.is_v6()) ? "[" + o.host + "]" : o.host;
    hostHeader += ":" + std::to_string(o.port);
    c->ws.auto_fragment(false);
    c->ws.write_buffer_bytes(kClientWriteBuffer);
    c->ws.read_message_max(o.maxMessage);  // 0: no cap
    websocket::response_type res;
    auto [wec] = co_await c->ws.async_handshake(res, hostHeader, o.target, kAwait);
    if (wec) {
      std::string text;
      if (wec == websocket::error::upgrade_declined && res.result_int() != 0) {
        text = "websocket: upgrade recusado: HTTP " + std::to_string(res.result_int());
        std::string body = res.body().substr(0, 200);
        while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
        if (!body.empty()) text += ": " + body;
      }
      fail(toStd(wec), std::move(text));
      co_return;
    }
    if (c->isClosed()) {
      fail(std::make_error_code(std::errc::timed_out), {});
      co_return;
    }
    c->deadline.disarm();
    ds->finish(c, std::error_code(), std::string());
  } catch (const std::exception& e) {
    fail(std::make_error_code(std::errc::io_error), e.what());
  }
}

}  // namespace

DialResult dial(Runtime& runtime, const WsClientOptions& options) {
  auto& rt = runtime.impl();
  if (rt.onIoThread()) {
    auto ec = std::make_error_code(std::errc::resource_deadlock_would_occur);
    return DialResult{nullptr, ec, "dial chamado numa thread de I/O"};
  }
  boost::system::error_code ec;
  auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
  tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                       ssl::context::no_sslv3 | ssl::context::no_compression,
                   ec);
  tls->set_verify_mode(ssl::verify_none, ec);  // the caller pins the certificate (checkPeer)
  if (SSL_CTX_set_min_proto_version(tls->native_handle(), options.minTlsVersion) != 1) {
    auto err = std::make_error_code(std::errc::invalid_argument);
    return DialResult{nullptr, err, "versao minima de TLS invalida"};
  }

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

std::error_code WsConn::read(std::string& payload, MessageKind& kind) {
  if (rt.onIoThread()) return std::make_error_code(std::errc::resource_deadlock_would_occur);
  if (reading_.exchange(true)) return std::make_error_code(std::errc::operation_in_progress);
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = false; }
  } release{reading_};

  payload.clear();
  auto buffer = asio::dynamic_buffer(payload);  // Beast reads straight into the caller's string
  readDone_.reset();
  asio::post(strand, [self = shared_from_this(), &buffer] {
    if (self->closed_) {
      self->readDone_.complete(std::make_error_code(std::errc::not_connected));
      return;
    }
    self->ws.async_read(buffer, [self](const boost::system::error_code& ec, std::size_t) {
      self->lastText_ = self->ws.got_text();
      self->readDone_.complete(toStd(ec));
    });
  });
  std::error_code ec;
  if (!readDone_.wait(rt, ec)) return std::make_error_code(std::errc::operation_canceled);
  kind = lastText_ ? MessageKind::text : MessageKind::binary;
  return ec;
}

}  // namespace tavelo::net
