#pragma once
// The socket calls behind one set of names for POSIX and Winsock. CMake builds socket_posix.cpp
// or socket_win32.cpp (the calls both spell alike are in socket_bsd.inc, included by each);
// socket.cpp keeps the deadlines and loops, written once. Internal to ipc/: handles are the
// integers Socket keeps.
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

namespace tavelo::ipc::os {

using Handle = std::intptr_t;
inline constexpr Handle kInvalid = -1;

// A numeric IPv4 endpoint: address in network byte order, port in host order.
struct Endpoint {
  std::uint32_t address = 0;
  std::uint16_t port = 0;
};

enum class Readiness { readable, writable };
enum class ConnectStart { connected, pending, failed };

// Starts the socket library once per process (only Winsock needs it).
void initSockets();
// The error of the last failed socket call on this thread.
std::error_code lastError();
// The last failed call was cut short by a signal and is worth repeating.
bool interrupted();
// The last failed call on a non-blocking socket found nothing to do yet: wait and repeat.
bool wouldBlock();

// A dotted IPv4 address in network byte order, or nothing when `host` is not one.
std::optional<std::uint32_t> parseIpv4(const std::string& host);

// A TCP socket (on POSIX one that child processes do not inherit), or kInvalid.
Handle openTcp();
void closeHandle(Handle h);
void shutdownBoth(Handle h);

// Waits up to `ms` (negative: no limit): >0 ready, 0 timed out, <0 failed.
int pollOne(Handle h, Readiness what, int ms);
// Neither call ever waits: a socket with nothing to give or no room fails with wouldBlock(),
// so every wait is a pollOne with its deadline.
long receiveSome(Handle h, char* out, std::size_t size);
// Never raises SIGPIPE on a peer that went away.
long sendSome(Handle h, const char* data, std::size_t size);

// Sets the listening socket's port-reuse rule, binds it to `at` and starts listening.
bool bindAndListen(Handle h, const Endpoint& at, int backlog);
// The next client, non-blocking (on POSIX not inherited by child processes), or kInvalid.
Handle acceptOne(Handle listener);
// 0 when the socket has no local address.
std::uint16_t localPort(Handle h);

// Starts a non-blocking connect; on `failed`, lastError() tells why.
ConnectStart beginConnect(Handle h, const Endpoint& to);
// The outcome of a connect that was pending once the socket is writable.
std::error_code connectResult(Handle h);
void setBlocking(Handle h, bool blocking);
// Small frames of the channel go out at once.
void disableNagle(Handle h);

}  // namespace tavelo::ipc::os
