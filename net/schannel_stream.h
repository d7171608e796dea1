#pragma once
// Internal to net/: a TLS stream over Schannel with the shape Beast's WebSocket stream needs
// (executor, next layer, async_read_some, async_write_some, teardown), so the WebSocket code is
// the same as over OpenSSL. Every operation runs as a coroutine on the socket's executor, which
// is the connection's strand: the session is never touched by two operations at once.
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/beast/core/role.hpp>
#include <boost/beast/websocket/teardown.hpp>

#include "net/detail.h"
#include "net/schannel_session.h"

namespace tavelo::net {

// What a connection's TLS may speak; shared by the connections made with it.
struct SchannelContext {
  unsigned long protocols = 0;  // SP_PROT_* bits
};

class SchannelStream {
 public:
  using executor_type = Tcp::socket::executor_type;
  using next_layer_type = Tcp::socket;
  using lowest_layer_type = Tcp::socket::lowest_layer_type;

  SchannelStream(Tcp::socket socket, SchannelContext& context);

  executor_type get_executor() { return socket_.get_executor(); }
  next_layer_type& next_layer() { return socket_; }
  lowest_layer_type& lowest_layer() { return socket_.lowest_layer(); }

  asio::awaitable<boost::system::error_code> clientHandshake(const std::string& serverName);
  std::string peerCertificateDer() { return session_.peerCertificateDer(); }

  template <class MutableBuffers, class Token>
  auto async_read_some(const MutableBuffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const MutableBuffers& b) {
          std::vector<asio::mutable_buffer> into(asio::buffer_sequence_begin(b), asio::buffer_sequence_end(b));
          spawn(readSome(std::move(into)), std::move(handler));
        },
        token, buffers);
  }

  template <class ConstBuffers, class Token>
  auto async_write_some(const ConstBuffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(boost::system::error_code, std::size_t)>(
        [this](auto handler, const ConstBuffers& b) {
          std::string plain(std::min(asio::buffer_size(b), writeChunk()), '\0');
          asio::buffer_copy(asio::buffer(plain), b);
          spawn(writeSome(std::move(plain)), std::move(handler));
        },
        token, buffers);
  }

 private:
  using IoResult = std::pair<boost::system::error_code, std::size_t>;

  template <class Handler>
  void spawn(asio::awaitable<IoResult> operation, Handler handler) {
    asio::co_spawn(socket_.get_executor(), std::move(operation),
                   [h = std::move(handler)](std::exception_ptr failure, IoResult result) mutable {
                     if (failure) result = {asio::error::fault, 0};
                     std::move(h)(result.first, result.second);
                   });
  }

  asio::awaitable<IoResult> readSome(std::vector<asio::mutable_buffer> into);
  asio::awaitable<IoResult> writeSome(std::string plain);
  asio::awaitable<boost::system::error_code> readMore();
  std::size_t writeChunk() const;
  boost::system::error_code sessionError() const;

  Tcp::socket socket_;
  SchannelSession session_;
  std::string received_;  // encrypted bytes not yet decrypted
  std::string plain_;     // decrypted bytes not yet read
  std::size_t plainAt_ = 0;
  bool peerClosed_ = false;
};

// Beast's WebSocket close ends the TCP connection; the console needs no TLS close alert.
inline void teardown(boost::beast::role_type role, SchannelStream& stream, boost::system::error_code& ec) {
  boost::beast::websocket::teardown(role, stream.next_layer(), ec);
}

template <class Handler>
void async_teardown(boost::beast::role_type role, SchannelStream& stream, Handler&& handler) {
  boost::beast::websocket::async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace tavelo::net
