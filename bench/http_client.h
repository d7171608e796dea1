#pragma once
// A keep-alive HTTP/1.1 GET client for the panel, as a browser tab talks to it. Written by hand
// because the panel is plain HTTP on loopback and always answers with Content-Length, and the
// tree keeps Beast inside net/ (whose HTTP side is a server only).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tavelo::bench {

// Where a panel listens and the key it wants (the sink's panel ignores the key, but is sent it so
// both panels read the same requests).
struct PanelAccess {
  std::uint16_t port = 0;
  std::string key;
};

struct HttpReply {
  int status = 0;
  std::string body;
};

class HttpClient {
 public:
  // Talks to 127.0.0.1:port, naming it in Host and showing the key, as the panel requires.
  explicit HttpClient(PanelAccess panel, std::chrono::milliseconds ioLimit = std::chrono::milliseconds(5000));
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Nothing when the request failed (connection refused, reset, timed out or a malformed reply).
  // A kept-alive connection the server has closed meanwhile is reopened once.
  std::optional<HttpReply> get(const std::string& target);
  // A POST of `body` as it is (a picture, say).
  std::optional<HttpReply> post(const std::string& target, std::string_view body, std::string_view contentType);

 private:
  std::string requestHead(std::string_view method, const std::string& target) const;
  std::optional<HttpReply> exchangeOrRetry(const std::string& request);
  std::optional<HttpReply> exchange(const std::string& request);
  bool readHead(std::string& head);
  bool readBody(std::size_t length, std::string& body);
  void disconnect();

  const PanelAccess panel_;
  const std::chrono::milliseconds ioLimit_;
  int fd_ = -1;
  std::string pending_;  // bytes read past the previous reply
};

}  // namespace tavelo::bench
