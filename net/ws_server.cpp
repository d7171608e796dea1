// TLS WebSocket server: accepts, upgrades and runs each connection's read loop.
#include <openssl/ssl.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include "net/admission.h"
#include "net/ws_conn.h"
#include "net/ws_server.h"

namespace tavelo::net {

namespace http = beast::http;
using asio::awaitable;
constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

namespace {

constexpr std::uint32_t kUpgradeHeaderLimit = 8 * 1024;
constexpr std::size_t kShrinkReadBufferAbove = 4u << 20;
constexpr Millis kAcceptRetry{100};

std::string_view pathOf(std::string_view target) {
  const auto q = target.find('?');
  return q == std::string_view::npos ? target : target.substr(0, q);
}

}  // namespace

struct WsServer::Impl {
  struct State {
    State(Runtime::Impl& r, WsServerOptions o, WsHandler& h)
        : rt(r), options(std::move(o)), handler(h), acceptor(asio::make_strand(r.ioc)),
          admission(options.preAuth) {}
    Runtime::Impl& rt;
    const WsServerOptions options;
    WsHandler& handler;
    std::shared_ptr<ssl::context> tls;
    Tcp::acceptor acceptor;  // on its own strand
    LiveSet live;
    Admission admission;
    std::atomic<bool> stopping{false};
  };

  Impl(Runtime::Impl& rt, TlsIdentity id, WsServerOptions o, WsHandler& h)
      : identity(std::move(id)), state(std::make_shared<State>(rt, std::move(o), h)) {}

  TlsIdentity identity;
  std::shared_ptr<State> state;
  std::atomic<std::uint16_t> port{0};
  bool listening = false;
  bool started = false;

  static awaitable<void> acceptLoop(std::shared_ptr<State> st,
                                    std::function<void(std::error_code)> onFailure);
  using UpgradeRequestHead = http::request<http::empty_body>;
  // The connection's phases, in order: its turn in the address's line, the upgrade, the read loop.
  static awaitable<void> waitTurn(std::shared_ptr<State> st, Tcp::socket socket);
  static awaitable<void> serveConnection(std::shared_ptr<State> st, std::shared_ptr<WsConn> c,
                                         std::shared_ptr<Admission::Pass> pass, Clock::time_point until);
  static awaitable<bool> upgrade(State& st, WsConn& c);
  static awaitable<bool> admit(State& st, WsConn& c, const UpgradeRequestHead& req);
  static awaitable<void> readLoop(const WsServerOptions& opt, WsConn& c, WsSession& session);
  static awaitable<void> refuse(WsConn& c, unsigned status, std::string_view body);
  // Plain helpers kept out of the coroutines (see acceptLoop).
  static void reportFailure(State& st, const std::function<void(std::error_code)>& onFailure,
                            boost::system::error_code ec);
  static void spawnConnection(const std::shared_ptr<State>& st, Tcp::socket socket);
  static std::uint64_t registerLive(State& st, const std::shared_ptr<WsConn>& c);
  static std::optional<Refusal> check(State& st, std::string_view target,
                                      const std::string& remoteIp);
};

awaitable<void> WsServer::Impl::acceptLoop(std::shared_ptr<State> st,
                                           std::function<void(std::error_code)> onFailure) {
  asio::steady_timer pause(st->acceptor.get_executor());
  for (;;) {
    // Every connection gets its own strand. (Kept out of the co_await expression on purpose:
    // GCC 12 mishandles temporaries with destructors inside co_await full-expressions.)
    asio::any_io_executor connStrand = asio::make_strand(st->rt.ioc);
    auto [ec, socket] = co_await st->acceptor.async_accept(connStrand, kAwait);
    if (st->stopping) co_return;
    if (ec) {
      if (isTransientAcceptError(ec)) {
        pause.expires_after(kAcceptRetry);
        co_await pause.async_wait(kAwait);
        continue;
      }
      reportFailure(*st, onFailure, ec);
      co_return;
    }
    spawnConnection(st, std::move(socket));
  }
}

void WsServer::Impl::reportFailure(State& st, const std::function<void(std::error_code)>& onFailure,
                                   boost::system::error_code ec) {
  if (onFailure) asio::post(st.rt.pool, [onFailure, err = toStd(ec)] { onFailure(err); });
}

void WsServer::Impl::spawnConnection(const std::shared_ptr<State>& st, Tcp::socket socket) {
  boost::system::error_code ignored;
  socket.set_option(Tcp::no_delay(true), ignored);
  auto ex = socket.get_executor();
  asio::co_spawn(ex, waitTurn(st, std::move(socket)), asio::detached);
}

// Phase 1: a place in the address's line, under the handshake limit counted from the accept. The
// connection waits as a bare socket: its TLS state (tens of KiB) is made only once its turn comes,
// so a long line costs little. Over the caps, or out of time, the socket is just closed.
awaitable<void> WsServer::Impl::waitTurn(std::shared_ptr<State> st, Tcp::socket socket) {
  const auto until = deadlineAfter(st->options.handshakeLimit);
  const std::string ip = remoteIpOf(socket);
  auto pass = st->admission.enter(ip, socket.get_executor());
  if (!pass) co_return;
  const bool admitted = co_await pass->turn(until);
  if (!admitted || st->stopping) co_return;
  auto c = std::make_shared<WsConn>(st->rt, std::move(socket), st->tls);
  c->remoteIp_ = ip;
  co_await serveConnection(std::move(st), std::move(c), std::move(pass), until);
}

std::uint64_t WsServer::Impl::registerLive(State& st, const std::shared_ptr<WsConn>& c) {
  return st.live.add([weak = std::weak_ptr<WsConn>(c)] {
    if (auto conn = weak.lock()) conn->close();
  });
}

std::optional<Refusal> WsServer::Impl::check(State& st, std::string_view target,
                                             const std::string& remoteIp) {
  UpgradeRequest request;
  request.target.assign(target.data(), target.size());
  request.remoteIp = remoteIp;
  return st.handler.check(request);
}

// A plain reply before (instead of) the upgrade, then an abrupt close.
awaitable<void> WsServer::Impl::refuse(WsConn& c, unsigned status, std::string_view body) {
  http::response<http::string_body> res;
  res.version(11);
  res.result(status);
  res.set(http::field::content_type, "text/plain; charset=utf-8");
  res.set("X-Content-Type-Options", "nosniff");
  res.keep_alive(false);
  res.body().assign(body.data(), body.size());
  res.prepare_payload();
  co_await http::async_write(c.ws.next_layer(), res, kAwait);
  c.closeNow();
}

// The TLS handshake and the upgrade request, checked and accepted; false when the connection was
// refused or failed (it is closed then). A body on the upgrade request is refused: a notebook never
// sends one, so nothing past the header is read.
awaitable<bool> WsServer::Impl::upgrade(State& st, WsConn& c) {
  auto [hec] = co_await c.ws.next_layer().async_handshake(ssl::stream_base::server, kAwait);
  if (hec) {
    c.closeNow();
    co_return false;
  }
  beast::flat_buffer buffer(kUpgradeHeaderLimit);  // bounded: an endless header ends here
  http::request_parser<http::empty_body> parser;
  parser.header_limit(kUpgradeHeaderLimit);
  auto [rec, n] = co_await http::async_read_header(c.ws.next_layer(), buffer, parser, kAwait);
  if (rec) {
    c.closeNow();
    co_return false;
  }
  if (parser.chunked() || parser.content_length().value_or(0) > 0) {
    co_await refuse(c, 400, "Bad Request\n");
    co_return false;
  }
  auto& req = parser.get();
  if (!co_await admit(st, c, req)) co_return false;
  c.ws.read_message_max(0);  // the read loop's buffer holds the cap, so the session hears of it
  c.ws.auto_fragment(false);
  auto [aec] = co_await c.ws.async_accept(req, kAwait);
  if (aec) {
    c.closeNow();
    co_return false;
  }
  co_return true;
}

// The upgrade request's path, the handler's own check, then the upgrade headers; a refused
// request gets its reply and the connection is closed.
awaitable<bool> WsServer::Impl::admit(State& st, WsConn& c, const UpgradeRequestHead& req) {
  const std::string_view target(req.target().data(), req.target().size());
  if (pathOf(target) != st.options.path) {
    co_await refuse(c, 404, "404 page not found\n");
    co_return false;
  }
  if (auto refusal = check(st, target, c.remoteIp_)) {
    co_await refuse(c, static_cast<unsigned>(refusal->status), refusal->body);
    co_return false;
  }
  if (!websocket::is_upgrade(req)) {
    co_await refuse(c, 400, "Bad Request\n");
    co_return false;
  }
  co_return true;
}

// Phase 3: messages to the session until either side ends, each read bounded by readLimit.
// Reads run on this strand; writes are posted onto it from workers and may overlap a read.
// The buffer's own limit is the message cap: a message that outgrows it ends the read with
// buffer_overflow, which (unlike the stream's message limit, whose close handshake may replace
// its error) lets the session hear why the connection ends. The buffer is a string the session may
// take: a frame it keeps is then stored as read, and between frames the connection holds none.
awaitable<void> WsServer::Impl::readLoop(const WsServerOptions& opt, WsConn& c, WsSession& session) {
  std::string message;
  for (;;) {
    auto rbuf = asio::dynamic_buffer(message, opt.maxMessage);  // anew: the session may have taken the string
    c.deadline.expireAfter(opt.readLimit);                      // counted from the start of this read
    auto [ec, size] = co_await c.ws.async_read(rbuf, kAwait);
    const MessageKind kind = c.ws.got_text() ? MessageKind::text : MessageKind::binary;
    if (ec == websocket::error::buffer_overflow) session.onOversized(rbuf.size(), kind);
    if (ec) break;
    const bool more = session.onMessage(message, kind);
    message.clear();
    if (message.capacity() > kShrinkReadBufferAbove) message.shrink_to_fit();
    if (!more) break;
  }
}

// Phase 2: the upgrade under what is left of the handshake limit, then (phase 3) the read loop.
awaitable<void> WsServer::Impl::serveConnection(std::shared_ptr<State> st, std::shared_ptr<WsConn> c,
                                                std::shared_ptr<Admission::Pass> pass,
                                                Clock::time_point until) {
  const auto liveId = registerLive(*st, c);
  if (liveId == 0) co_return;  // the server is going away; c's destructor closes the socket
  LiveSet::Entry unregister(st->live, liveId);  // declared before the session: runs after it

  std::unique_ptr<WsSession> session;
  try {
    c->deadline.expireAt(until);
    const bool upgraded = co_await upgrade(*st, *c);
    pass.reset();  // authenticated or gone: the address's slot goes to the next in line
    if (upgraded) session = st->handler.open(c);
    if (session) co_await readLoop(st->options, *c, *session);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "net: websocket connection from %s: %s\n", c->remoteIp_.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "net: websocket connection from %s: unknown exception\n",
                 c->remoteIp_.c_str());
  }
  c->closeNow();
  if (session) {
    try {
      session->onClose();
    } catch (...) {
    }
  }
}

WsServer::WsServer(Runtime& runtime, TlsIdentity identity, WsServerOptions options,
                   WsHandler& handler)
    : impl_(std::make_unique<Impl>(runtime.impl(), std::move(identity), std::move(options),
                                   handler)) {}

WsServer::~WsServer() { stopServing(impl_->state); }

std::error_code WsServer::listen(const std::string& address) {
  auto& st = *impl_->state;
  if (impl_->listening) return std::make_error_code(std::errc::already_connected);
  if (impl_->identity.certPem.empty() || impl_->identity.keyPem.empty()) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  boost::system::error_code ec;
  auto ctx = std::make_shared<ssl::context>(ssl::context::tls_server);
  ctx->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                       ssl::context::no_sslv3 | ssl::context::no_compression,
                   ec);
  if (!ec) ctx->use_certificate_chain(asio::buffer(impl_->identity.certPem), ec);
  if (!ec) ctx->use_private_key(asio::buffer(impl_->identity.keyPem), ssl::context::pem, ec);
  if (ec) return toStd(ec);
  SSL_CTX* native = ctx->native_handle();
  if (SSL_CTX_check_private_key(native) != 1 ||
      SSL_CTX_set_min_proto_version(native, st.options.minTlsVersion) != 1) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  SSL_CTX_set_mode(native, SSL_MODE_RELEASE_BUFFERS);
  st.tls = std::move(ctx);

  if (auto err = openListener(st.acceptor, address)) return err;
  boost::system::error_code pec;
  impl_->port = st.acceptor.local_endpoint(pec).port();
  impl_->listening = true;
  return {};
}

void WsServer::start(std::function<void(std::error_code)> onFailure) {
  auto& st = *impl_->state;
  if (!impl_->listening || impl_->started) {
    if (onFailure) {
      asio::post(st.rt.pool, [onFailure] {
        onFailure(std::make_error_code(std::errc::bad_file_descriptor));
      });
    }
    return;
  }
  impl_->started = true;
  asio::co_spawn(st.acceptor.get_executor(), Impl::acceptLoop(impl_->state, std::move(onFailure)),
                 asio::detached);
}

std::uint16_t WsServer::port() const { return impl_->port; }

}  // namespace tavelo::net
