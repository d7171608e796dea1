// The channel's socket calls on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "ipc/socket_os.h"

namespace tavelo::ipc::os {

namespace {

using AddressLength = int;

SOCKET native(Handle h) { return static_cast<SOCKET>(h); }

Handle toHandle(SOCKET s) { return s == INVALID_SOCKET ? kInvalid : static_cast<Handle>(s); }

// No other process may steal the port.
void allowReuseOf(Handle h) {
  BOOL exclusive = TRUE;
  ::setsockopt(native(h), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
}

bool connectUnderWay() { return WSAGetLastError() == WSAEWOULDBLOCK; }

}  // namespace

#include "ipc/socket_bsd.inc"

void initSockets() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)ready;
}

std::error_code lastError() { return {WSAGetLastError(), std::system_category()}; }

// Winsock calls are never cut short by signals.
bool interrupted() { return false; }

bool wouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

Handle openTcp() { return toHandle(::socket(AF_INET, SOCK_STREAM, 0)); }

void closeHandle(Handle h) { closesocket(native(h)); }

void shutdownBoth(Handle h) { ::shutdown(native(h), SD_BOTH); }

int pollOne(Handle h, Readiness what, int ms) {
  WSAPOLLFD p{native(h), static_cast<short>(what == Readiness::readable ? POLLIN : POLLOUT), 0};
  return WSAPoll(&p, 1, ms);
}

long receiveSome(Handle h, char* out, std::size_t size) {
  return ::recv(native(h), out, static_cast<int>(size), 0);
}

long sendSome(Handle h, const char* data, std::size_t size) {
  return ::send(native(h), data, static_cast<int>(size), 0);
}

// Winsock has no per-call "don't wait" flag: the socket itself is made non-blocking.
Handle acceptOne(Handle listener) {
  Handle c = toHandle(::accept(native(listener), nullptr, nullptr));
  if (c != kInvalid) setBlocking(c, false);
  return c;
}

void setBlocking(Handle h, bool blocking) {
  u_long nonBlocking = blocking ? 0 : 1;
  ioctlsocket(native(h), FIONBIO, &nonBlocking);
}

}  // namespace tavelo::ipc::os
