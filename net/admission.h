#pragma once
// Internal to net/: who may take part in the notebook listener's pre-authentication phase (TLS
// handshake and upgrade request). Includes Asio, so never include it from a public header.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <boost/asio/awaitable.hpp>

#include "net/detail.h"
#include "net/ws_server.h"

namespace tavelo::net {

// Counts connections per address until their upgrade is done. Over an address's handshake slots a
// connection waits its turn in line (under its own handshake deadline); over the line's length or
// the listener's total it is refused at once. Authenticated connections are never counted.
class Admission {
 public:
  explicit Admission(PreAuthLimits limits) : limits_(limits) {}

  // One connection's place; gives it back when destroyed.
  class Pass {
   public:
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    // Waits for one of the address's handshake slots until `until`. False when it passed.
    asio::awaitable<bool> turn(Clock::time_point until);

   private:
    friend class Admission;
    Pass(Admission& owner, std::string ip, const asio::any_io_executor& strand)
        : owner_(owner), ip_(std::move(ip)), timer_(strand) {}
    Admission& owner_;
    const std::string ip_;
    asio::steady_timer timer_;  // woken by the holder of a slot that leaves
    bool granted_ = false;      // guarded by owner_.mu_
  };

  // A place for a connection from ip, or null when it is over the caps (close it at once).
  // Pass::turn must run on `strand`.
  std::shared_ptr<Pass> enter(const std::string& ip, const asio::any_io_executor& strand);

 private:
  struct Address {
    std::size_t active = 0;                 // holding a handshake slot
    std::deque<std::weak_ptr<Pass>> line;   // waiting, oldest first
    std::size_t present = 0;                // active plus waiting
  };
  void leave(Pass& pass);
  // The oldest live waiter of the address, now holding a slot; null when none waits.
  static std::shared_ptr<Pass> nextInLine(Address& address);

  const PreAuthLimits limits_;
  std::mutex mu_;
  std::unordered_map<std::string, Address> addresses_;
  std::size_t total_ = 0;
};

}  // namespace tavelo::net
