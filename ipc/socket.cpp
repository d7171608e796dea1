#include "ipc/socket.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using socklen_t = int;
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>

#include "base/strings.h"

namespace tavelo::ipc {

namespace {

#ifdef _WIN32
using Native = SOCKET;
std::error_code lastError() { return {WSAGetLastError(), std::system_category()}; }
int pollOne(pollfd* p, int ms) { return WSAPoll(p, 1, ms); }
void closeNative(Native s) { closesocket(s); }
bool interrupted() { return false; }
void initSockets() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)ready;
}
#else
using Native = int;
std::error_code lastError() { return {errno, std::generic_category()}; }
int pollOne(pollfd* p, int ms) { return ::poll(p, 1, ms); }
void closeNative(Native s) { ::close(s); }
bool interrupted() { return errno == EINTR; }
void initSockets() {}
#endif

Native native(std::intptr_t h) { return static_cast<Native>(h); }

using Clock = std::chrono::steady_clock;

// Milliseconds left before the deadline for poll (-1: no deadline), or 0 when it has passed.
int msLeft(Clock::time_point deadline, bool bounded) {
  if (!bounded) return -1;
  auto left = std::chrono::duration_cast<Millis>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

std::error_code waitFor(std::intptr_t h, short events, Clock::time_point deadline, bool bounded) {
  for (;;) {
    pollfd p{native(h), events, 0};
    int ms = msLeft(deadline, bounded);
    if (bounded && ms == 0) return std::make_error_code(std::errc::timed_out);
    int rc = pollOne(&p, ms);
    if (rc > 0) return {};
    if (rc == 0) return std::make_error_code(std::errc::timed_out);
    if (!interrupted()) return lastError();
  }
}

bool parseAddress(const std::string& address, sockaddr_in& out) {
  auto colon = address.rfind(':');
  if (colon == std::string::npos) return false;
  auto port = parseInt(std::string_view(address).substr(colon + 1));
  if (!port || *port < 0 || *port > 65535) return false;
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<std::uint16_t>(*port));
  std::string host = address.substr(0, colon);
  if (host.empty() || host == "localhost") host = "127.0.0.1";
  return inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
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
    if (auto ec = waitFor(handle_, POLLIN, deadline, bounded)) return ec;
    auto n = ::recv(native(handle_), out + got, static_cast<int>(size - got), 0);
    if (n == 0) return std::make_error_code(std::errc::connection_reset);
    if (n < 0) {
      if (interrupted()) continue;
      return lastError();
    }
    got += static_cast<std::size_t>(n);
  }
  return {};
}

std::error_code Socket::writeAll(std::string_view data, Millis limit) {
  const bool bounded = limit.count() >= 0;
  const auto deadline = Clock::now() + (bounded ? limit : Millis(0));
  while (!data.empty()) {
    if (auto ec = waitFor(handle_, POLLOUT, deadline, bounded)) return ec;
#ifdef _WIN32
    int flags = 0;
#else
    int flags = MSG_NOSIGNAL;
#endif
    auto n = ::send(native(handle_), data.data(), static_cast<int>(data.size()), flags);
    if (n < 0) {
      if (interrupted()) continue;
      return lastError();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

void Socket::shutdown() {
  if (!valid()) return;
#ifdef _WIN32
  ::shutdown(native(handle_), SD_BOTH);
#else
  ::shutdown(native(handle_), SHUT_RDWR);
#endif
}

void Socket::close() {
  if (!valid()) return;
  closeNative(native(handle_));
  handle_ = -1;
}

std::error_code Listener::listen(const std::string& address) {
  initSockets();
  sockaddr_in addr{};
  if (!parseAddress(address, addr)) return std::make_error_code(std::errc::invalid_argument);
  Native s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s == static_cast<Native>(-1)) return lastError();
  socket_ = Socket(static_cast<std::intptr_t>(s));
#ifndef _WIN32
  int one = 1;  // a restarted service must not wait for old connections to time out
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  ::fcntl(s, F_SETFD, FD_CLOEXEC);
#else
  BOOL exclusive = TRUE;  // no other process may steal the port
  ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
#endif
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 16) != 0) {
    auto ec = lastError();
    socket_.close();
    return ec;
  }
  return {};
}

std::error_code Listener::accept(Socket& client) {
  for (;;) {
    Native c = ::accept(native(socket_.handle()), nullptr, nullptr);
    if (c != static_cast<Native>(-1)) {
#ifndef _WIN32
      ::fcntl(c, F_SETFD, FD_CLOEXEC);
#endif
      int one = 1;
      ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
      client = Socket(static_cast<std::intptr_t>(c));
      return {};
    }
    if (!interrupted()) return lastError();
  }
}

void Listener::close() {
  socket_.shutdown();
  socket_.close();
}

std::uint16_t Listener::port() const {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(native(socket_.handle()), reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

std::error_code connectTo(const std::string& address, Millis limit, Socket& out) {
  initSockets();
  sockaddr_in addr{};
  if (!parseAddress(address, addr)) return std::make_error_code(std::errc::invalid_argument);
  Native s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s == static_cast<Native>(-1)) return lastError();
  Socket sock(static_cast<std::intptr_t>(s));
#ifdef _WIN32
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
#else
  ::fcntl(s, F_SETFD, FD_CLOEXEC);
  int flags = ::fcntl(s, F_GETFL, 0);
  ::fcntl(s, F_SETFL, flags | O_NONBLOCK);
#endif
  if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
#ifdef _WIN32
    bool pending = WSAGetLastError() == WSAEWOULDBLOCK;
#else
    bool pending = errno == EINPROGRESS;
#endif
    if (!pending) return lastError();
    if (auto ec = waitFor(sock.handle(), POLLOUT, Clock::now() + limit, true)) return ec;
    int err = 0;
    socklen_t len = sizeof err;
    ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len);
    if (err != 0) return {err, std::system_category()};
  }
#ifdef _WIN32
  nonBlocking = 0;
  ioctlsocket(s, FIONBIO, &nonBlocking);
#else
  ::fcntl(s, F_SETFL, flags);
#endif
  int one = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
  out = std::move(sock);
  return {};
}

}  // namespace tavelo::ipc
