// One TLS WebSocket connection (WsConn): construction, close, and the blocking write and read
// that other threads use. The server and the client build on it.
#include <boost/asio/post.hpp>

#include "net/ws_conn.h"

namespace tavelo::net {

WsConn::WsConn(Runtime::Impl& runtime, Tcp::socket socket, std::shared_ptr<TlsContext> ctx)
    : rt(runtime),
      tls(std::move(ctx)),
      strand(socket.get_executor()),
      ws(std::move(socket), *tls),
      deadline(
          strand,
          [this] {
            timedOut_ = true;
            closeNow();
          },
          [this] { return std::shared_ptr<void>(shared_from_this()); }),
      writeDeadline(
          strand,
          [this] {
            writeTimedOut_ = true;
            closeNow();
          },
          [this] { return std::shared_ptr<void>(shared_from_this()); }) {}

void WsConn::closeNow() {
  if (closed_) return;
  closed_ = true;
  deadline.disarm();
  writeDeadline.disarm();
  if (resolver) resolver->cancel();
  boost::system::error_code ignored;
  socket().shutdown(Tcp::socket::shutdown_both, ignored);
  socket().close(ignored);
}

void WsConn::close() {
  if (auto self = weak_from_this().lock()) {
    asio::post(strand, [self] { self->closeNow(); });
  }
}

std::error_code WsConn::write(std::string_view payload, MessageKind kind, Millis limit) {
  if (rt.onIoThread()) return std::make_error_code(std::errc::resource_deadlock_would_occur);
  bool expected = false;
  if (!writing_.compare_exchange_strong(expected, true)) {
    return std::make_error_code(std::errc::operation_in_progress);
  }
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = false; }
  } release{writing_};

  writeDone_.reset();
  asio::post(strand, [self = shared_from_this(), data = payload.data(), size = payload.size(),
                      text = kind == MessageKind::text] {
    if (self->closed_) {
      self->writeDone_.complete(std::make_error_code(std::errc::not_connected));
      return;
    }
    self->ws.text(text);
    self->ws.async_write(asio::buffer(data, size),
                         [self](const boost::system::error_code& ec, std::size_t) {
                           self->writeDone_.complete(toStd(ec));
                         });
  });

  std::error_code ec;
  bool stopped = false;
  if (writeDone_.waitFor(rt, limit, ec, stopped)) {
    if (ec) close();  // the stream is unusable after a failed write
    return ec;
  }
  if (stopped) return std::make_error_code(std::errc::operation_canceled);
  // Timed out: shut the connection down, then wait until the write has let go of the caller's
  // buffer (closing the socket makes it complete promptly).
  close();
  writeDone_.wait(rt, ec);
  return std::make_error_code(std::errc::timed_out);
}

void WsConn::writeAsync(std::shared_ptr<const std::string> payload, MessageKind kind, Millis limit,
                         std::function<void(std::error_code)> done) {
  asio::post(strand, [self = shared_from_this(), payload = std::move(payload), kind, limit,
                      done = std::move(done)]() mutable {
    if (self->closed_) {
      done(std::make_error_code(std::errc::not_connected));
      return;
    }
    self->writeDeadline.expireAfter(limit);
    self->ws.text(kind == MessageKind::text);
    const auto buffer = asio::buffer(*payload);
    self->ws.async_write(buffer, [self, payload = std::move(payload), done = std::move(done)](
                                     const boost::system::error_code& ec, std::size_t) {
      self->writeDeadline.disarm();
      std::error_code err = self->writeTimedOut_ ? std::make_error_code(std::errc::timed_out) : toStd(ec);
      if (err) self->closeNow();  // the stream is unusable after a failed write
      done(err);
    });
  });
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
