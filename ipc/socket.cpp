#include "ipc/socket.h"

#include "base/strings.h"
#include "ipc/socket_os.h"

namespace tavelo::ipc {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left before the deadline for poll (-1: no deadline), or 0 when it has passed.
int msLeft(Clock::time_point deadline, bool bounded) {
  if (!bounded) return -1;
  auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::error_code waitFor(std::intptr_t h, os::Readiness what, Clock::time_point deadline, bool bounded) {
  for (;;) {
    int ms = msLeft(deadline, bounded);
    if (bounded && ms == 0) return std::make_error_code(std::errc::timed_out);
    int rc = os::pollOne(h, what, ms);
    if (rc > 0) return {};
    if (rc == 0) return std::make_error_code(std::errc::timed_out);
    if (!os::interrupted()) return os::lastError();
  }
}

// "host:port" with a numeric IPv4 host; an empty host or "localhost" is loopback.
std::optional<os::Endpoint> parseAddress(const std::string& address) {
  auto colon = address.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  auto port = parseInt(std::string_view(address).substr(colon + 1));
  if (!port || *port < 0 || *port > 65535) return std::nullopt;
  std::string host = address.substr(0, colon);
  if (host.empty() || host == "localhost") host = "127.0.0.1";
  auto ip = os::parseIpv4(host);
  if (!ip) return std::nullopt;
  return os::Endpoint{*ip, static_cast<std::uint16_t>(*port)};
}

// A failed call that is worth repeating after the next wait for readiness.
bool retryable() { return os::interrupted() || os::wouldBlock(); }

// Waits for a pending connect to finish, within `limit`.
std::error_code finishConnect(std::intptr_t h, Millis limit) {
  if (auto ec = waitFor(h, os::Readiness::writable, Clock::now() + limit, true)) return ec;
  return os::connectResult(h);
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.release();
  }
  return *this;
}

std::error_code Socket::readExact(char* out, std::size_t size, Millis limit) {
  const bool bounded = limit.count() >= 0;
  const auto deadline = Clock::now() + (bounded ? limit : Millis(0));
  std::size_t got = 0;
  while (got < size) {
    if (auto ec = waitFor(handle_, os::Readiness::readable, deadline, bounded)) return ec;
    auto n = os::receiveSome(handle_, out + got, size - got);
    if (n == 0) return std::make_error_code(std::errc::connection_reset);
    if (n < 0) {
      if (retryable()) continue;
      return os::lastError();
    }
    got += static_cast<std::size_t>(n);
  }
  return {};
}

std::error_code Socket::writeAll(std::string_view data, Millis limit) {
  const bool bounded = limit.count() >= 0;
  const auto deadline = Clock::now() + (bounded ? limit : Millis(0));
  while (!data.empty()) {
    if (auto ec = waitFor(handle_, os::Readiness::writable, deadline, bounded)) return ec;
    // Never a blocking send: one larger than the free buffer would wait past the deadline.
    auto n = os::sendSome(handle_, data.data(), data.size());
    if (n < 0) {
      if (retryable()) continue;
      return os::lastError();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

void Socket::shutdown() {
  if (valid()) os::shutdownBoth(handle_);
}

void Socket::close() {
  if (!valid()) return;
  os::closeHandle(handle_);
  handle_ = -1;
}

std::error_code Listener::listen(const std::string& address) {
  os::initSockets();
  auto at = parseAddress(address);
  if (!at) return std::make_error_code(std::errc::invalid_argument);
  os::Handle s = os::openTcp();
  if (s == os::kInvalid) return os::lastError();
  socket_ = Socket(s);
  if (!os::bindAndListen(s, *at, 16)) {
    auto ec = os::lastError();
    socket_.close();
    return ec;
  }
  return {};
}

std::error_code Listener::accept(Socket& client) {
  for (;;) {
    os::Handle c = os::acceptOne(socket_.handle());
    if (c != os::kInvalid) {
      os::disableNagle(c);
      client = Socket(c);
      return {};
    }
    if (!os::interrupted()) return os::lastError();
  }
}

void Listener::close() {
  socket_.shutdown();
  socket_.close();
}

std::uint16_t Listener::port() const { return os::localPort(socket_.handle()); }

std::error_code connectTo(const std::string& address, Millis limit, Socket& out) {
  os::initSockets();
  auto to = parseAddress(address);
  if (!to) return std::make_error_code(std::errc::invalid_argument);
  Socket sock(os::openTcp());
  if (!sock.valid()) return os::lastError();
  os::setBlocking(sock.handle(), false);
  switch (os::beginConnect(sock.handle(), *to)) {
    case os::ConnectStart::connected:
      break;
    case os::ConnectStart::failed:
      return os::lastError();
    case os::ConnectStart::pending:
      if (auto ec = finishConnect(sock.handle(), limit)) return ec;
      break;
  }
  // Stays non-blocking: every read and write waits in poll with its own deadline.
  os::disableNagle(sock.handle());
  out = std::move(sock);
  return {};
}

}  // namespace tavelo::ipc
