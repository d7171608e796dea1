// The Schannel stream's operations: the handshake's token exchange, and reads and writes of
// whole TLS records.
#include <algorithm>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>

#include "net/schannel_stream.h"

namespace tavelo::net {

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
constexpr std::size_t kReceiveStep = 16 * 1024 + 512;  // one full record with its overhead
constexpr std::size_t kMaxPending = 64 * 1024;         // undecryptable bytes before giving up

}  // namespace

SchannelStream::SchannelStream(Tcp::socket socket, SchannelContext& context)
    : socket_(std::move(socket)), session_(context.protocols) {}

boost::system::error_code SchannelStream::sessionError() const {
  return {static_cast<int>(session_.lastStatus()), boost::system::system_category()};
}

std::size_t SchannelStream::writeChunk() const { return std::max<std::size_t>(session_.maxPlainChunk(), 1); }

asio::awaitable<boost::system::error_code> SchannelStream::readMore() {
  if (received_.size() >= kMaxPending) co_return asio::error::message_size;
  const std::size_t had = received_.size();
  received_.resize(had + kReceiveStep);
  auto [ec, n] = co_await socket_.async_read_some(asio::buffer(received_.data() + had, kReceiveStep), kAwait);
  received_.resize(had + n);
  co_return ec;
}

asio::awaitable<boost::system::error_code> SchannelStream::clientHandshake(const std::string& serverName) {
  std::string token;
  auto step = session_.startClient(serverName, token);
  for (;;) {
    if (!token.empty()) {
      auto [wec, n] = co_await asio::async_write(socket_, asio::buffer(token), kAwait);
      if (wec) co_return wec;
      token.clear();
    }
    if (step == SchannelSession::Step::done) co_return boost::system::error_code();
    if (step == SchannelSession::Step::failed) co_return sessionError();
    if (step == SchannelSession::Step::needMore || received_.empty()) {
      if (auto rec = co_await readMore()) co_return rec;
    }
    step = session_.continueClient(received_, token);
  }
}

asio::awaitable<SchannelStream::IoResult> SchannelStream::readSome(std::vector<asio::mutable_buffer> into) {
  if (asio::buffer_size(into) == 0) co_return IoResult{};
  for (;;) {
    if (plainAt_ < plain_.size()) {
      const std::size_t n = asio::buffer_copy(into, asio::buffer(plain_) + plainAt_);
      plainAt_ += n;
      if (plainAt_ == plain_.size()) {
        plain_.clear();
        plainAt_ = 0;
      }
      co_return IoResult{{}, n};
    }
    if (peerClosed_) co_return IoResult{asio::error::eof, 0};
    switch (session_.decrypt(received_, plain_)) {
      case SchannelSession::Read::plaintext: continue;
      case SchannelSession::Read::closed: peerClosed_ = true; continue;
      case SchannelSession::Read::failed: co_return IoResult{sessionError(), 0};
      case SchannelSession::Read::needMore: break;
    }
    if (auto ec = co_await readMore()) co_return IoResult{ec, 0};
  }
}

asio::awaitable<SchannelStream::IoResult> SchannelStream::writeSome(std::string plain) {
  if (plain.empty()) co_return IoResult{};
  std::string record;
  if (!session_.encrypt(plain, record)) co_return IoResult{sessionError(), 0};
  auto [ec, n] = co_await asio::async_write(socket_, asio::buffer(record), kAwait);
  if (ec) co_return IoResult{ec, 0};
  co_return IoResult{{}, plain.size()};
}

}  // namespace tavelo::net
