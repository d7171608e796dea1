// Plain HTTP/1.1 server with keep-alive: one coroutine per connection on its strand; handlers run
// on the worker pool.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <list>
#include <vector>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include "net/detail.h"
#include "net/http_server.h"
#include "net/request_reading.h"

namespace tavelo::net {

namespace beast = boost::beast;
namespace http = beast::http;
using asio::awaitable;
constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);

// ---------------------------------------------------------------------------------------------
// Server

namespace {

constexpr std::size_t kReadBufferLimit = 64 * 1024;  // a header, or one step of a body
constexpr Millis kLingerTime{500};     // after refusing a body: let the client read our reply
constexpr Millis kAcceptRetry{100};

struct HttpConn : std::enable_shared_from_this<HttpConn> {
  explicit HttpConn(Tcp::socket s)
      : socket(std::move(s)),
        deadline(
            socket.get_executor(), [this] { closeNow(); },
            [this] { return std::shared_ptr<void>(shared_from_this()); }) {}

  void closeNow() {
    if (closed) return;
    closed = true;
    deadline.disarm();
    boost::system::error_code ignored;
    socket.shutdown(Tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
  }
  void close() {
    if (auto self = weak_from_this().lock()) {
      asio::post(socket.get_executor(), [self] { self->closeNow(); });
    }
  }

  Tcp::socket socket;  // its executor is the connection's strand
  Deadline deadline;
  bool closed = false;
  // Its place in the waiting line while it has no request in progress (guarded by the line).
  std::list<std::weak_ptr<HttpConn>>::iterator linePlace;
  bool inLine = false;
};

// The connections without a request in progress, oldest first: when the server is full, the
// oldest is closed to make room for a newcomer.
class WaitingLine {
 public:
  void join(const std::shared_ptr<HttpConn>& c) {
    std::lock_guard lk(mu_);
    if (c->inLine) return;
    c->linePlace = line_.insert(line_.end(), c);
    c->inLine = true;
  }
  void leave(HttpConn& c) {
    std::lock_guard lk(mu_);
    if (!c.inLine) return;
    line_.erase(c.linePlace);
    c.inLine = false;
  }
  // Closes the oldest waiting connection; false when none waits.
  bool closeOldest() {
    std::shared_ptr<HttpConn> oldest;
    {
      std::lock_guard lk(mu_);
      while (!oldest && !line_.empty()) {
        oldest = line_.front().lock();
        if (oldest) oldest->inLine = false;
        line_.pop_front();
      }
    }
    if (oldest) oldest->close();
    return oldest != nullptr;
  }

 private:
  std::mutex mu_;
  std::list<std::weak_ptr<HttpConn>> line_;
};

}  // namespace

struct HttpServer::Impl {
  struct State {
    State(Runtime::Impl& r, HttpHandler& h, HttpLimits l)
        : rt(r), handler(h), limits(l), acceptor(asio::make_strand(r.ioc)) {}
    Runtime::Impl& rt;
    HttpHandler& handler;
    const HttpLimits limits;
    Tcp::acceptor acceptor;  // on its own strand
    LiveSet live;
    WaitingLine waiting;
    std::atomic<std::size_t> connections{0};
    std::atomic<bool> stopping{false};
    Completion served;  // the accept loop has ended
  };

  Impl(Runtime::Impl& rt, HttpHandler& h, HttpLimits l) : state(std::make_shared<State>(rt, h, l)) {}

  std::shared_ptr<State> state;
  std::atomic<std::uint16_t> port{0};
  bool listening = false;
  std::atomic<bool> serving{false};

  using Parser = RequestParser;
  enum class BodyRead { complete, tooLarge, broken };
  // How a request ended the exchange: the connection stays for the next one, or closes (after a
  // moment of draining when a body was refused).
  enum class Exchange { keepAlive, close, closeAfterRefusedBody };

  static awaitable<std::error_code> acceptLoop(std::shared_ptr<State> st);
  // The connection's phases, in order: each request read and answered, then the linger.
  static awaitable<void> serveConnection(std::shared_ptr<State> st, std::shared_ptr<HttpConn> c);
  static awaitable<bool> awaitNextRequest(const HttpLimits& limits, HttpConn& c);
  static awaitable<Exchange> serveRequest(State& st, HttpConn& c, beast::flat_buffer& buffer,
                                          const std::string& remoteIp);
  static awaitable<bool> readHeader(const HttpLimits& limits, HttpConn& c, beast::flat_buffer& buffer,
                                    Parser& parser);
  static awaitable<BodyRead> readBody(const HttpLimits& limits, HttpConn& c, beast::flat_buffer& buffer,
                                      Parser& parser, std::size_t limit);
  static awaitable<void> linger(HttpConn& c);
  static awaitable<bool> writeResponse(HttpConn& c, const HttpResponse& res, unsigned version,
                                       bool head, bool keepAlive, Millis stallTime);
  static awaitable<HttpResponse> runHandler(State& st, const HttpRequest& req);
  static HttpResponse callHandler(State& st, const HttpRequest& req);
  // Plain helpers kept out of the coroutines.
  static void spawnConnection(const std::shared_ptr<State>& st, Tcp::socket socket);
  static bool makeRoom(State& st);
  static std::uint64_t registerLive(State& st, const std::shared_ptr<HttpConn>& c);
  static HttpResponse errorResponse(boost::system::error_code ec);
};

awaitable<std::error_code> HttpServer::Impl::acceptLoop(std::shared_ptr<State> st) {
  // No temporaries with destructors inside co_await expressions in these coroutines: GCC 12
  // mishandles them.
  asio::steady_timer pause(st->acceptor.get_executor());
  for (;;) {
    asio::any_io_executor connStrand = asio::make_strand(st->rt.ioc);
    auto [ec, socket] = co_await st->acceptor.async_accept(connStrand, kAwait);
    if (st->stopping) co_return std::make_error_code(std::errc::operation_canceled);
    if (ec) {
      if (isTransientAcceptError(ec)) {
        pause.expires_after(kAcceptRetry);
        co_await pause.async_wait(kAwait);
        continue;
      }
      co_return toStd(ec);
    }
    spawnConnection(st, std::move(socket));
  }
}

void HttpServer::Impl::spawnConnection(const std::shared_ptr<State>& st, Tcp::socket socket) {
  // A reply's last segment must not wait for the acknowledgement of the one before it.
  boost::system::error_code ignored;
  if (!makeRoom(*st)) {
    socket.close(ignored);
    return;
  }
  socket.set_option(Tcp::no_delay(true), ignored);
  auto c = std::make_shared<HttpConn>(std::move(socket));
  auto ex = c->socket.get_executor();
  asio::co_spawn(ex, serveConnection(st, std::move(c)), asio::detached);
}

// Counts a new connection in; when the server is full, the oldest waiting one goes. False (and not
// counted) when every connection has a request in progress.
bool HttpServer::Impl::makeRoom(State& st) {
  if (st.connections.fetch_add(1) < st.limits.maxConnections || st.waiting.closeOldest()) return true;
  st.connections.fetch_sub(1);
  return false;
}

std::uint64_t HttpServer::Impl::registerLive(State& st, const std::shared_ptr<HttpConn>& c) {
  return st.live.add([weak = std::weak_ptr<HttpConn>(c)] {
    if (auto conn = weak.lock()) conn->close();
  });
}

HttpResponse HttpServer::Impl::errorResponse(boost::system::error_code ec) {
  return headerErrorStatus(ec) == 431 ? HttpResponse::text(431, "Request Header Fields Too Large\n")
                                      : HttpResponse::text(400, "Bad Request\n");
}

// The handler's response; an exception it lets escape becomes a 500.
HttpResponse HttpServer::Impl::callHandler(State& st, const HttpRequest& req) {
  try {
    return st.handler.handle(req);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "net: http handler failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "net: http handler failed\n");
  }
  return HttpResponse::text(500, "Internal Server Error\n");
}

// Runs the handler on a worker (a quick path right here); the calling coroutine resumes on its
// own strand.
awaitable<HttpResponse> HttpServer::Impl::runHandler(State& st, const HttpRequest& req) {
  if (st.handler.quick(req.path)) co_return callHandler(st, req);
  const asio::any_io_executor workers = st.rt.pool.get_executor();
  auto call = [&st, &req]() -> awaitable<HttpResponse> { co_return callHandler(st, req); };
  HttpResponse res = co_await asio::co_spawn(workers, call, asio::use_awaitable);
  co_return res;
}

// Writes one response, each write step bounded by stallTime. False when the connection broke.
awaitable<bool> HttpServer::Impl::writeResponse(HttpConn& c, const HttpResponse& res,
                                                unsigned version, bool head, bool keepAlive,
                                                Millis stallTime) {
  http::response<http::span_body<const char>> msg;
  msg.version(version);
  msg.result(static_cast<unsigned>(res.status));
  if (!res.contentType.empty()) msg.set(http::field::content_type, res.contentType);
  for (const auto& [name, value] : res.headers) msg.insert(name, value);
  const std::size_t size = res.body ? res.body->size() : 0;
  if (head) {
    msg.content_length(size);
  } else {
    if (size) msg.body() = http::span_body<const char>::value_type(res.body->data(), size);
    msg.prepare_payload();
  }
  msg.keep_alive(keepAlive);
  // The body is referenced, not copied; `res` (and its shared body) outlives this coroutine.
  http::response_serializer<http::span_body<const char>> sr(msg);
  while (!sr.is_done()) {
    c.deadline.expireAfter(stallTime);
    auto [ec, n] = co_await http::async_write_some(c.socket, sr, kAwait);
    if (ec) co_return false;
  }
  c.deadline.disarm();
  co_return true;
}

// Keep-alive: waits up to idleTime for the next request's first byte. False when none came.
awaitable<bool> HttpServer::Impl::awaitNextRequest(const HttpLimits& limits, HttpConn& c) {
  c.deadline.expireAfter(limits.idleTime);
  auto [wec] = co_await c.socket.async_wait(Tcp::socket::wait_read, kAwait);
  co_return !wec && !c.closed;
}

// Reads one request's header within headerTime. A malformed or oversized header that arrived
// at least in part is answered (400/431) before the caller closes. False when there is no request.
awaitable<bool> HttpServer::Impl::readHeader(const HttpLimits& limits, HttpConn& c,
                                             beast::flat_buffer& buffer, Parser& parser) {
  prepareHeaderRead(parser);
  c.deadline.expireAfter(limits.headerTime);
  auto [hec, hn] = co_await http::async_read_header(c.socket, buffer, parser, kAwait);
  if (!hec) co_return true;
  if (!c.closed && hec != http::error::end_of_stream && hec != asio::error::eof &&
      hec != asio::error::connection_reset && parser.got_some()) {
    const HttpResponse err = errorResponse(hec);
    co_await writeResponse(c, err, 11, false, false, limits.stallTime);
  }
  co_return false;
}

// Reads the body up to `limit` bytes, each step bounded by stallTime and the whole by bodyTime; a
// declared length over the limit is refused without reading. Answers "Expect: 100-continue" first.
awaitable<HttpServer::Impl::BodyRead> HttpServer::Impl::readBody(const HttpLimits& limits, HttpConn& c,
                                                                 beast::flat_buffer& buffer,
                                                                 Parser& parser, std::size_t limit) {
  if (parser.is_done()) co_return BodyRead::complete;
  if (declaresBodyOver(parser, limit)) co_return BodyRead::tooLarge;
  if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    c.deadline.expireAfter(limits.stallTime);
    auto [cec, cn] =
        co_await asio::async_write(c.socket, asio::buffer(kContinue.data(), kContinue.size()), kAwait);
    if (cec) co_return BodyRead::broken;
  }
  parser.body_limit(limit);
  const auto bodyEnd = deadlineAfter(limits.bodyTime);
  while (!parser.is_done()) {
    c.deadline.expireAt(std::min(deadlineAfter(limits.stallTime), bodyEnd));  // each step must progress
    auto [bec, bn] = co_await http::async_read_some(c.socket, buffer, parser, kAwait);
    if (bec == http::error::body_limit) co_return BodyRead::tooLarge;
    if (bec) co_return BodyRead::broken;
  }
  co_return BodyRead::complete;
}

// One request: header, body, handler, response.
awaitable<HttpServer::Impl::Exchange> HttpServer::Impl::serveRequest(State& st, HttpConn& c,
                                                                     beast::flat_buffer& buffer,
                                                                     const std::string& remoteIp) {
  Parser parser;
  const bool gotHeader = co_await readHeader(st.limits, c, buffer, parser);
  st.waiting.leave(c);  // a request is in progress: not to be closed for room
  if (!gotHeader) co_return Exchange::close;

  auto& head = parser.get();
  const unsigned version = head.version() == 10 ? 10 : 11;
  if (headerRefusal(parser) == 411) {
    const HttpResponse refusal = HttpResponse::text(411, "Length Required\n");
    co_await writeResponse(c, refusal, version, false, false, st.limits.stallTime);
    co_return Exchange::closeAfterRefusedBody;
  }
  HttpRequest req;
  fillRequest(req, parser, remoteIp);
  const bool isHead = head.method() == http::verb::head;

  const std::size_t limit = st.handler.bodyLimit(req.path);
  const BodyRead body = co_await readBody(st.limits, c, buffer, parser, limit);
  if (body == BodyRead::broken) co_return Exchange::close;
  c.deadline.disarm();  // the handler may take its time
  const bool tooLarge = body == BodyRead::tooLarge;
  if (tooLarge) {
    req.bodyTooLarge = true;
  } else {
    req.body = std::move(head.body());
  }
  const bool keepAlive = head.keep_alive() && !tooLarge;

  const HttpResponse res = co_await runHandler(st, req);
  if (c.closed) co_return Exchange::close;
  if (!co_await writeResponse(c, res, version, isHead, keepAlive, st.limits.stallTime)) co_return Exchange::close;
  if (keepAlive) co_return Exchange::keepAlive;
  co_return tooLarge ? Exchange::closeAfterRefusedBody : Exchange::close;
}

// The client may still be sending the refused body; closing now could reset the connection
// before it reads the reply. Stop sending and drain for up to kLingerTime.
awaitable<void> HttpServer::Impl::linger(HttpConn& c) {
  boost::system::error_code ignored;
  c.socket.shutdown(Tcp::socket::shutdown_send, ignored);
  c.deadline.expireAfter(kLingerTime);
  std::vector<char> sink(16384);  // on the heap: a local array would enlarge every frame
  for (;;) {
    auto [rec, n] = co_await c.socket.async_read_some(asio::buffer(sink), kAwait);
    if (rec) break;
  }
}

awaitable<void> HttpServer::Impl::serveConnection(std::shared_ptr<State> st,
                                                  std::shared_ptr<HttpConn> c) {
  struct Uncount {
    State& st;
    HttpConn& c;
    ~Uncount() {
      st.waiting.leave(c);
      st.connections.fetch_sub(1);
    }
  } uncount{*st, *c};
  const auto liveId = registerLive(*st, c);
  if (liveId == 0) co_return;
  LiveSet::Entry unregister(st->live, liveId);

  const std::string remoteIp = remoteIpOf(c->socket);
  beast::flat_buffer buffer(kReadBufferLimit);
  Exchange last = Exchange::keepAlive;
  for (bool first = true; last == Exchange::keepAlive; first = false) {
    st->waiting.join(c);
    if (!first && buffer.size() == 0 && !co_await awaitNextRequest(st->limits, *c)) break;
    last = co_await serveRequest(*st, *c, buffer, remoteIp);
  }
  if (last == Exchange::closeAfterRefusedBody && !c->closed) co_await linger(*c);
  c->closeNow();
}

HttpServer::HttpServer(Runtime& runtime, HttpHandler& handler, HttpLimits limits)
    : impl_(std::make_unique<Impl>(runtime.impl(), handler, limits)) {}

HttpServer::~HttpServer() {
  auto& st = *impl_->state;
  if (stopServing(impl_->state) && impl_->serving) {
    std::error_code ignored;
    st.served.wait(st.rt, ignored);
  }
}

std::error_code HttpServer::listen(const std::string& address) {
  if (impl_->listening) return std::make_error_code(std::errc::already_connected);
  auto& st = *impl_->state;
  if (auto err = openListener(st.acceptor, address)) return err;
  boost::system::error_code ec;
  impl_->port = st.acceptor.local_endpoint(ec).port();
  impl_->listening = true;
  return {};
}

std::uint16_t HttpServer::port() const { return impl_->port; }

std::error_code HttpServer::serve() {
  auto st = impl_->state;
  if (!impl_->listening) return std::make_error_code(std::errc::bad_file_descriptor);
  if (st->rt.onIoThread()) return std::make_error_code(std::errc::resource_deadlock_would_occur);
  if (impl_->serving.exchange(true)) return std::make_error_code(std::errc::operation_in_progress);
  st->served.reset();
  asio::co_spawn(st->acceptor.get_executor(), Impl::acceptLoop(st),
                 [st](std::exception_ptr ep, std::error_code ec) {
                   if (ep) ec = std::make_error_code(std::errc::io_error);
                   st->served.complete(ec);
                 });
  std::error_code ec;
  if (!st->served.wait(st->rt, ec)) return std::make_error_code(std::errc::operation_canceled);
  return ec;
}

}  // namespace tavelo::net
