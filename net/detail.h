#pragma once
// Internal to net/: the pieces the servers and the client share (runtime internals, address
// parsing, listeners, deadlines, blocking waits). Includes Asio, so never include it from a public
// header.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include "net/runtime.h"

namespace tavelo::net {

namespace asio = boost::asio;
using Tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// now + d, saturating (a huge duration means "never").
inline Clock::time_point deadlineAfter(Millis d) {
  const auto now = Clock::now();
  if (d >= std::chrono::duration_cast<Millis>(Clock::time_point::max() - now)) {
    return Clock::time_point::max();
  }
  return now + d;
}

struct Runtime::Impl {
  Impl(int ioThreads, int workers);
  ~Impl();  // stops the I/O threads first, then the workers

  asio::io_context ioc;
  asio::executor_work_guard<asio::io_context::executor_type> guard;
  asio::thread_pool pool;
  std::vector<std::thread> ioThreads;
  // Set once the I/O threads have been joined: no completion handler will run any more, so
  // blocking callers stop waiting for one.
  std::atomic<bool> ioStopped{false};

  bool onIoThread() const;
};

// Converts a boost::system error to std::error_code. Errors of the generic/system categories keep
// their std::errc meaning (so address_in_use compares equal to std::errc::address_in_use); others
// (SSL, Beast, Asio's own) keep their category and message.
std::error_code toStd(const boost::system::error_code& ec);

// "host:port", ":port" (every interface), "[v6]:port"; a host name is resolved (first address).
// anyInterface is true for ":port".
std::error_code parseListenAddress(const std::string& address, Tcp::endpoint& out,
                                   bool& anyInterface);

// Opens, binds and listens. ":port" prefers a dual-stack IPv6 socket (v6_only off) and falls back
// to IPv4 0.0.0.0. reuse_address is set, on Windows exclusive address use instead (a port held
// by another listener fails with address_in_use either way).
std::error_code openListener(Tcp::acceptor& acceptor, const std::string& address);

// The peer's address text; IPv4-mapped IPv6 addresses are written as plain IPv4.
std::string remoteIpOf(const Tcp::socket& socket);
std::string localIpOf(const Tcp::socket& socket);

// Accept errors after which accepting may go on after a short pause (descriptor exhaustion, a
// peer that gave up before the accept completed).
bool isTransientAcceptError(const boost::system::error_code& ec);

// A single deadline on a strand: when it passes, onExpire runs (on the strand). Re-arming with a
// later time does not touch the timer (the pending wait re-arms itself when it fires), so a
// deadline per message costs no timer operation in the common case. All calls on the strand.
// keepAlive returns the owner's shared_ptr; the pending wait holds it.
class Deadline {
 public:
  Deadline(const asio::any_io_executor& strand, std::function<void()> onExpire,
           std::function<std::shared_ptr<void>()> keepAlive)
      : timer_(strand), onExpire_(std::move(onExpire)), keepAlive_(std::move(keepAlive)) {}
  void expireAt(Clock::time_point when);
  void expireAfter(Millis d) { expireAt(deadlineAfter(d)); }
  void disarm();  // no deadline; drops the pending wait

 private:
  void startWait(std::shared_ptr<void> keep);

  asio::steady_timer timer_;
  std::function<void()> onExpire_;
  std::function<std::shared_ptr<void>()> keepAlive_;
  Clock::time_point deadline_ = Clock::time_point::max();
  bool waiting_ = false;
  std::uint64_t gen_ = 0;
};

// One outstanding asynchronous operation that a non-I/O thread waits for.
class Completion {
 public:
  void reset() {
    std::lock_guard lk(mu_);
    done_ = false;
    ec_ = {};
  }
  void complete(std::error_code ec) {
    {
      std::lock_guard lk(mu_);
      done_ = true;
      ec_ = ec;
    }
    cv_.notify_all();
  }
  // Waits until completed or `limit` has passed (false), or the runtime's I/O has stopped
  // (false, stopped set).
  bool waitFor(Runtime::Impl& rt, Millis limit, std::error_code& ec, bool& stopped);
  // Waits until completed or the runtime's I/O has stopped (false).
  bool wait(Runtime::Impl& rt, std::error_code& ec);

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  std::error_code ec_;
};

// The live connections of a server: each registers a closer (which posts an abrupt close to its
// strand) so the server's destructor can close them all and wait until every one has ended.
class LiveSet {
 public:
  // Returns 0 when the set is already closing (the caller then closes its connection itself).
  std::uint64_t add(std::function<void()> closer);
  void remove(std::uint64_t id);
  void closeAll();  // from now on add() refuses

  // Removes its id when it goes out of scope.
  class Entry {
   public:
    Entry(LiveSet& set, std::uint64_t id) : set_(set), id_(id) {}
    ~Entry() { set_.remove(id_); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    LiveSet& set_;
    std::uint64_t id_;
  };
  // Waits until none are left (or the runtime's I/O has stopped: then nothing will end them).
  void waitEmpty(Runtime::Impl& rt);

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool closing_ = false;
  std::uint64_t next_ = 1;
  std::unordered_map<std::uint64_t, std::function<void()>> items_;
};

// Stops a server: no more accepting, every live connection closed and, off the I/O threads,
// waited for. Returns whether it waited (on an I/O thread it cannot).
template <class State>
bool stopServing(const std::shared_ptr<State>& state) {
  state->stopping = true;
  boost::asio::post(state->acceptor.get_executor(), [s = state] {
    boost::system::error_code ignored;
    s->acceptor.close(ignored);
  });
  state->live.closeAll();
  if (state->rt.onIoThread()) return false;
  state->live.waitEmpty(state->rt);
  return true;
}

}  // namespace tavelo::net
