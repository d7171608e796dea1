#pragma once
// Blocking TCP with deadlines for the agent's local channel. Plain sockets keep the channel
// independent of the console link's I/O machinery; every wait has a limit.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelo::ipc {

using Millis = std::chrono::milliseconds;
inline constexpr Millis kNoLimit{-1};

class Socket {
 public:
  Socket() = default;
  explicit Socket(std::intptr_t handle) : handle_(handle) {}
  Socket(Socket&& other) noexcept : handle_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() { close(); }

  bool valid() const { return handle_ >= 0; }
  // Reads exactly out.size() bytes; `limit` bounds the whole read (kNoLimit: no bound).
  std::error_code readExact(char* out, std::size_t size, Millis limit);
  std::error_code writeAll(std::string_view data, Millis limit);
  // Ends both directions: a reader blocked in another thread returns at once.
  void shutdown();
  void close();

  std::intptr_t handle() const { return handle_; }
  std::intptr_t release() {
    auto h = handle_;
    handle_ = -1;
    return h;
  }

 private:
  std::intptr_t handle_ = -1;
};

class Listener {
 public:
  // "host:port" with a numeric IPv4 host (the channel lives on loopback).
  std::error_code listen(const std::string& address);
  // Blocks until a client arrives or the listener is closed.
  std::error_code accept(Socket& client);
  void close();
  std::uint16_t port() const;

 private:
  Socket socket_;
};

std::error_code connectTo(const std::string& address, Millis limit, Socket& out);

}  // namespace tavelo::ipc
