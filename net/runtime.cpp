// Runtime (I/O threads + worker pool) and the Asio-only helpers shared by the servers and the
// client (no Beast here).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>

#include "net/detail.h"

namespace tavelo::net {

namespace {
thread_local const Runtime::Impl* tCurrentIo = nullptr;
}

Runtime::Impl::Impl(int ioThreadCount, int workers)
    : ioc(std::max(ioThreadCount, 1)),
      guard(asio::make_work_guard(ioc)),
      pool(static_cast<std::size_t>(std::max(workers, 1))) {
  const int n = std::max(ioThreadCount, 1);
  ioThreads.reserve(n);
  for (int i = 0; i < n; ++i) {
    ioThreads.emplace_back([this] {
      tCurrentIo = this;
      for (;;) {
        try {
          ioc.run();
          break;
        } catch (const std::exception& e) {
          // A handler let an exception escape: report it and keep the thread serving.
          std::fprintf(stderr, "net: exception on an I/O thread: %s\n", e.what());
        } catch (...) {
          std::fprintf(stderr, "net: unknown exception on an I/O thread\n");
        }
      }
      tCurrentIo = nullptr;
    });
  }
}

Runtime::Impl::~Impl() {
  guard.reset();
  ioc.stop();
  for (auto& t : ioThreads) {
    if (t.joinable()) t.join();
  }
  ioStopped = true;
  // Work already running finishes (blocking network calls return quickly now that ioStopped is
  // set); queued work is dropped.
  pool.stop();
  pool.join();
}

bool Runtime::Impl::onIoThread() const { return tCurrentIo == this; }

Runtime::Runtime(int ioThreads, int workers)
    : impl_(std::make_unique<Impl>(ioThreads, workers)) {}

Runtime::~Runtime() = default;

void Runtime::post(std::function<void()> fn) { asio::post(impl_->pool, std::move(fn)); }

void Runtime::runAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
  auto timer = std::make_shared<asio::steady_timer>(impl_->ioc, delay);
  Impl* impl = impl_.get();
  timer->async_wait([timer, impl, fn = std::move(fn)](const boost::system::error_code& ec) mutable {
    if (ec) return;
    asio::post(impl->pool, std::move(fn));
  });
}

bool Runtime::onIoThread() const { return impl_->onIoThread(); }

// ---------------------------------------------------------------------------------------------

std::error_code toStd(const boost::system::error_code& ec) { return ec; }

std::error_code parseListenAddress(const std::string& address, Tcp::endpoint& out,
                                   bool& anyInterface) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos) return std::make_error_code(std::errc::invalid_argument);
  std::string host = address.substr(0, colon);
  const std::string portText = address.substr(colon + 1);
  unsigned port = 0;
  auto [end, perr] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (portText.empty() || perr != std::errc() || end != portText.data() + portText.size() ||
      port > 65535) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return std::make_error_code(std::errc::invalid_argument);  // bare IPv6 needs brackets
  }
  anyInterface = host.empty();
  if (anyInterface) {
    out = Tcp::endpoint(asio::ip::address_v6::any(), static_cast<std::uint16_t>(port));
    return {};
  }
  boost::system::error_code ec;
  auto addr = asio::ip::make_address(host, ec);
  if (!ec) {
    out = Tcp::endpoint(addr, static_cast<std::uint16_t>(port));
    return {};
  }
  // A host name: resolve it (listen is called at start-up, blocking is fine there).
  asio::io_context local;
  Tcp::resolver resolver(local);
  auto results = resolver.resolve(host, portText, Tcp::resolver::numeric_service, ec);
  if (ec) return toStd(ec);
  if (results.empty()) return std::make_error_code(std::errc::address_not_available);
  out = results.begin()->endpoint();
  return {};
}

namespace {

#if defined(_WIN32)
// On Windows SO_REUSEADDR would let another program bind the same port and take the console's
// connections; the exclusive form keeps the port ours, and a second console's bind then fails
// with "address in use" as it does elsewhere.
using ExclusiveAddressUse = asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
ExclusiveAddressUse listenerAddressUse() { return ExclusiveAddressUse(true); }
#else
// Lets a restarted console bind at once while old connections linger in TIME_WAIT.
Tcp::acceptor::reuse_address listenerAddressUse() { return Tcp::acceptor::reuse_address(true); }
#endif

boost::system::error_code bindAndListen(Tcp::acceptor& acceptor, const Tcp::endpoint& ep,
                                        bool dualStack) {
  boost::system::error_code ec;
  acceptor.open(ep.protocol(), ec);
  if (ec) return ec;
  if (dualStack) {
    acceptor.set_option(asio::ip::v6_only(false), ec);
    if (ec) {
      acceptor.close();
      return ec;
    }
  }
  acceptor.set_option(listenerAddressUse(), ec);
  if (!ec) acceptor.bind(ep, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    boost::system::error_code ignored;
    acceptor.close(ignored);
  }
  return ec;
}

}  // namespace

std::error_code openListener(Tcp::acceptor& acceptor, const std::string& address) {
  Tcp::endpoint ep;
  bool any = false;
  if (auto err = parseListenAddress(address, ep, any)) return err;
  if (!any) return toStd(bindAndListen(acceptor, ep, false));
  auto ec = bindAndListen(acceptor, ep, true);
  if (!ec) return {};
  if (ec == boost::system::errc::address_in_use || ec == boost::system::errc::permission_denied) {
    return toStd(ec);
  }
  // No usable IPv6 on this machine: every IPv4 interface instead.
  return toStd(bindAndListen(acceptor, Tcp::endpoint(asio::ip::address_v4::any(), ep.port()), false));
}

namespace {

// An IPv4 peer of a dual-stack socket shows as its plain dotted address.
std::string addressText(const asio::ip::address& addr) {
  if (addr.is_v6() && addr.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, addr.to_v6()).to_string();
  }
  return addr.to_string();
}

}  // namespace

std::string remoteIpOf(const Tcp::socket& socket) {
  boost::system::error_code ec;
  auto ep = socket.remote_endpoint(ec);
  return ec ? std::string() : addressText(ep.address());
}

std::string localIpOf(const Tcp::socket& socket) {
  boost::system::error_code ec;
  auto ep = socket.local_endpoint(ec);
  return ec ? std::string() : addressText(ep.address());
}

bool isTransientAcceptError(const boost::system::error_code& ec) {
  namespace errc = boost::system::errc;
  return ec == errc::too_many_files_open || ec == errc::too_many_files_open_in_system ||
         ec == errc::no_buffer_space || ec == errc::not_enough_memory ||
         ec == errc::connection_aborted || ec == asio::error::connection_aborted;
}

// ---------------------------------------------------------------------------------------------

void Deadline::expireAt(Clock::time_point when) {
  if (when == Clock::time_point::max()) {
    disarm();
    return;
  }
  deadline_ = when;
  if (!waiting_ || when < timer_.expiry()) startWait(keepAlive_());
}

void Deadline::disarm() {
  deadline_ = Clock::time_point::max();
  if (waiting_) {
    ++gen_;
    waiting_ = false;
    timer_.cancel();
  }
}

void Deadline::startWait(std::shared_ptr<void> keep) {
  timer_.expires_at(deadline_);  // cancels a pending wait (its handler sees a stale generation)
  waiting_ = true;
  const auto gen = ++gen_;
  timer_.async_wait([this, keep = std::move(keep), gen](const boost::system::error_code& ec) {
    if (gen != gen_) return;
    waiting_ = false;
    if (ec || deadline_ == Clock::time_point::max()) return;
    if (Clock::now() >= deadline_) {
      deadline_ = Clock::time_point::max();
      onExpire_();
    } else {
      startWait(keep);  // the deadline moved later meanwhile
    }
  });
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr Millis kPoll{50};  // how often a blocked caller looks whether the I/O has stopped
}

bool Completion::waitFor(Runtime::Impl& rt, Millis limit, std::error_code& ec, bool& stopped) {
  stopped = false;
  const auto end = deadlineAfter(limit);  // a huge limit means "no limit"
  std::unique_lock lk(mu_);
  while (!done_) {
    if (rt.ioStopped) {
      stopped = true;
      return false;
    }
    const auto now = Clock::now();
    if (now >= end) return false;
    cv_.wait_for(lk, std::min<Clock::duration>(end - now, kPoll));
  }
  ec = ec_;
  return true;
}

bool Completion::wait(Runtime::Impl& rt, std::error_code& ec) {
  std::unique_lock lk(mu_);
  while (!done_) {
    if (rt.ioStopped) return false;
    cv_.wait_for(lk, kPoll);
  }
  ec = ec_;
  return true;
}

std::uint64_t LiveSet::add(std::function<void()> closer) {
  std::lock_guard lk(mu_);
  if (closing_) return 0;
  const auto id = next_++;
  items_.emplace(id, std::move(closer));
  return id;
}

void LiveSet::remove(std::uint64_t id) {
  {
    std::lock_guard lk(mu_);
    items_.erase(id);
  }
  cv_.notify_all();
}

void LiveSet::closeAll() {
  std::vector<std::function<void()>> closers;
  {
    std::lock_guard lk(mu_);
    closing_ = true;
    for (auto& [id, fn] : items_) closers.push_back(fn);
  }
  for (auto& fn : closers) fn();
}

void LiveSet::waitEmpty(Runtime::Impl& rt) {
  std::unique_lock lk(mu_);
  while (!items_.empty()) {
    if (rt.ioStopped) return;
    cv_.wait_for(lk, kPoll);
  }
}

}  // namespace tavelo::net
