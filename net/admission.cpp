// Pre-authentication admission of the notebook listener: per-address handshake slots with a
// waiting line, and a cap on the whole phase.
#include "net/admission.h"

#include <algorithm>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace tavelo::net {

std::shared_ptr<Admission::Pass> Admission::enter(const std::string& ip, const asio::any_io_executor& strand) {
  std::lock_guard lk(mu_);
  if (total_ >= limits_.total) return nullptr;
  Address& address = addresses_[ip];
  if (address.present >= limits_.perAddress) return nullptr;  // present > 0 here: the entry stays
  auto pass = std::shared_ptr<Pass>(new Pass(*this, ip, strand));
  ++total_;
  ++address.present;
  if (address.active < limits_.handshakesPerAddress) {
    pass->granted_ = true;
    ++address.active;
  } else {
    address.line.push_back(pass);
  }
  return pass;
}

std::shared_ptr<Admission::Pass> Admission::nextInLine(Address& address) {
  while (!address.line.empty()) {
    auto pass = address.line.front().lock();
    address.line.pop_front();
    if (!pass) continue;  // gave up waiting
    pass->granted_ = true;
    ++address.active;
    return pass;
  }
  return nullptr;
}

void Admission::leave(Pass& pass) {
  std::shared_ptr<Pass> next;
  {
    std::lock_guard lk(mu_);
    --total_;
    auto it = addresses_.find(pass.ip_);
    Address& address = it->second;
    --address.present;
    if (pass.granted_) {
      --address.active;
      next = nextInLine(address);
    } else {
      std::erase_if(address.line, [](const std::weak_ptr<Pass>& w) { return w.expired(); });
    }
    if (address.present == 0) addresses_.erase(it);
  }
  if (next) asio::post(next->timer_.get_executor(), [next] { next->timer_.cancel(); });
}

Admission::Pass::~Pass() { owner_.leave(*this); }

// The wake-up is posted onto this strand, so it cannot slip in between the check and the wait.
asio::awaitable<bool> Admission::Pass::turn(Clock::time_point until) {
  for (;;) {
    {
      std::lock_guard lk(owner_.mu_);
      if (granted_) co_return true;
    }
    if (Clock::now() >= until) co_return false;
    timer_.expires_at(until);
    co_await timer_.async_wait(asio::as_tuple(asio::use_awaitable));
  }
}

}  // namespace tavelo::net
