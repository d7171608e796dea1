// The channel's socket calls on POSIX systems.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "ipc/socket_os.h"

namespace tavelo::ipc::os {

namespace {

using AddressLength = socklen_t;

int native(Handle h) { return static_cast<int>(h); }

void closeOnExec(int s) { ::fcntl(s, F_SETFD, FD_CLOEXEC); }

// A restarted service must not wait for old connections to time out.
void allowReuseOf(Handle h) {
  int one = 1;
  ::setsockopt(native(h), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
}

bool connectUnderWay() { return errno == EINPROGRESS; }

}  // namespace

#include "ipc/socket_bsd.inc"

void initSockets() {}

std::error_code lastError() { return {errno, std::generic_category()}; }

bool interrupted() { return errno == EINTR; }

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

Handle openTcp() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s >= 0) closeOnExec(s);
  return s;
}

void closeHandle(Handle h) { ::close(native(h)); }

void shutdownBoth(Handle h) { ::shutdown(native(h), SHUT_RDWR); }

int pollOne(Handle h, Readiness what, int ms) {
  pollfd p{native(h), static_cast<short>(what == Readiness::readable ? POLLIN : POLLOUT), 0};
  return ::poll(&p, 1, ms);
}

long receiveSome(Handle h, char* out, std::size_t size) { return ::recv(native(h), out, size, MSG_DONTWAIT); }

long sendSome(Handle h, const char* data, std::size_t size) {
  return ::send(native(h), data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
}

Handle acceptOne(Handle listener) {
  int c = ::accept(native(listener), nullptr, nullptr);
  if (c < 0) return kInvalid;
  closeOnExec(c);
  setBlocking(c, false);
  return c;
}

void setBlocking(Handle h, bool blocking) {
  int flags = ::fcntl(native(h), F_GETFL, 0);
  ::fcntl(native(h), F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
}

}  // namespace tavelo::ipc::os
