#include "bench/http_client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "base/strings.h"
#include "bench/loopback.h"

namespace tavelo::bench {

namespace {

constexpr std::size_t kHeadLimit = 64 * 1024;
constexpr std::size_t kBodyLimit = 64u << 20;
constexpr std::size_t kReadChunk = 64 * 1024;

bool sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Reads what is there into `into`; false on end of stream, error or time-out.
bool readSome(int fd, std::string& into) {
  char buf[kReadChunk];
  for (;;) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
  }
}

std::optional<int> statusOf(std::string_view head) {
  // "HTTP/1.1 200 OK"
  const auto space = head.find(' ');
  if (!head.starts_with("HTTP/1.") || space == std::string_view::npos) return std::nullopt;
  auto status = parseInt(head.substr(space + 1, 3));
  if (!status) return std::nullopt;
  return static_cast<int>(*status);
}

// The value of a header line, or nothing.
std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
  for (std::size_t pos = head.find("\r\n"); pos != std::string_view::npos;) {
    const std::size_t start = pos + 2;
    const std::size_t end = head.find("\r\n", start);
    const std::string_view line = head.substr(start, end == std::string_view::npos ? end : end - start);
    const auto colon = line.find(':');
    if (colon != std::string_view::npos && iequals(trim(line.substr(0, colon)), name))
      return trim(line.substr(colon + 1));
    pos = end;
  }
  return std::nullopt;
}

}  // namespace

HttpClient::HttpClient(PanelAccess panel, std::chrono::milliseconds ioLimit)
    : panel_(std::move(panel)), ioLimit_(ioLimit) {}

HttpClient::~HttpClient() { disconnect(); }

void HttpClient::disconnect() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pending_.clear();
}

std::string HttpClient::requestHead(std::string_view method, const std::string& target) const {
  return std::string(method) + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(panel_.port) +
         "\r\nX-Painel-Chave: " + panel_.key + "\r\nAccept: */*\r\n";
}

std::optional<HttpReply> HttpClient::get(const std::string& target) { return exchangeOrRetry(requestHead("GET", target) + "\r\n"); }

std::optional<HttpReply> HttpClient::post(const std::string& target, std::string_view body, std::string_view contentType) {
  std::string request = requestHead("POST", target) + "Content-Type: " + std::string(contentType) +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  request.append(body);
  return exchangeOrRetry(request);
}

std::optional<HttpReply> HttpClient::exchangeOrRetry(const std::string& request) {
  const bool reused = fd_ >= 0;
  if (auto reply = exchange(request)) return reply;
  if (!reused) return std::nullopt;
  return exchange(request);  // the kept-alive connection may have been closed by the server
}

std::optional<HttpReply> HttpClient::exchange(const std::string& request) {
  if (fd_ < 0) fd_ = connectLoopback(panel_.port, ioLimit_);
  std::string head;
  if (fd_ < 0 || !sendAll(fd_, request) || !readHead(head)) {
    disconnect();
    return std::nullopt;
  }
  auto status = statusOf(head);
  auto length = parseInt(headerValue(head, "Content-Length").value_or(""));
  HttpReply reply;
  if (!status || !length || *length < 0 || !readBody(static_cast<std::size_t>(*length), reply.body)) {
    disconnect();
    return std::nullopt;
  }
  reply.status = *status;
  if (iequals(headerValue(head, "Connection").value_or(""), "close")) disconnect();
  return reply;
}

bool HttpClient::readHead(std::string& head) {
  for (;;) {
    const auto end = pending_.find("\r\n\r\n");
    if (end != std::string::npos) {
      head = pending_.substr(0, end + 2);
      pending_.erase(0, end + 4);
      return true;
    }
    if (pending_.size() > kHeadLimit || !readSome(fd_, pending_)) return false;
  }
}

bool HttpClient::readBody(std::size_t length, std::string& body) {
  if (length > kBodyLimit) return false;
  while (pending_.size() < length) {
    if (!readSome(fd_, pending_)) return false;
  }
  body = pending_.substr(0, length);
  pending_.erase(0, length);
  return true;
}

}  // namespace tavelo::bench
