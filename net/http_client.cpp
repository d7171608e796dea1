#include "net/http_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "base/strings.h"

namespace tavelo::net {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

constexpr std::size_t kMaxReply = 64 * 1024;

std::optional<LocalReply> parseReply(const std::string& raw) {
  // "HTTP/1.1 200 OK\r\n...\r\n\r\nbody"
  if (!raw.starts_with("HTTP/1.") || raw.size() < 12) return std::nullopt;
  auto status = parseInt(std::string_view(raw).substr(9, 3));
  const auto bodyAt = raw.find("\r\n\r\n");
  if (!status || bodyAt == std::string::npos) return std::nullopt;
  return LocalReply{static_cast<int>(*status), raw.substr(bodyAt + 4)};
}

}  // namespace

std::optional<LocalReply> requestLocal(const std::string& address, const std::string& method, const std::string& path,
                                       const std::vector<std::pair<std::string, std::string>>& headers,
                                       std::chrono::milliseconds deadline) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string request = method + " " + path + " HTTP/1.1\r\nHost: " + address + "\r\nContent-Length: 0\r\nConnection: close\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "\r\n";

  asio::io_context io;
  tcp::resolver resolver(io);
  tcp::socket socket(io);
  std::string raw(kMaxReply, '\0');
  std::size_t got = 0;
  bool done = false;
  resolver.async_resolve(address.substr(0, colon), address.substr(colon + 1), [&](auto ec, const auto& results) {
    if (ec) return;
    asio::async_connect(socket, results, [&](auto ec, const auto&) {
      if (ec) return;
      asio::async_write(socket, asio::buffer(request), [&](auto ec, std::size_t) {
        if (ec) return;
        asio::async_read(socket, asio::buffer(raw), [&](auto, std::size_t n) {  // ends at EOF or when full
          got = n;
          done = true;
        });
      });
    });
  });
  io.run_for(deadline);
  if (!done) return std::nullopt;
  raw.resize(got);
  return parseReply(raw);
}

}  // namespace tavelo::net
