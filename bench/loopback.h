#pragma once
// Loopback sockets for the tool: every byte it sends goes to 127.0.0.1.
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace tavelo::bench {

// A port that nothing listens on right now (0 when none could be found).
std::uint16_t freeLoopbackPort();
// Two different such ports, for a program that listens on both.
std::optional<std::pair<std::uint16_t, std::uint16_t>> twoFreeLoopbackPorts();
// A connected TCP socket to 127.0.0.1:port whose reads and writes give up after ioLimit; -1 on
// failure.
int connectLoopback(std::uint16_t port, std::chrono::milliseconds ioLimit);
// Whether something accepts connections on 127.0.0.1:port.
bool acceptsTcp(std::uint16_t port);

}  // namespace tavelo::bench
