#pragma once
// Plain HTTP/1.1 server with keep-alive. The application sees whole requests and returns whole
// responses; its handler runs on a worker thread, so it may block (except on paths it declares
// quick).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "net/runtime.h"

namespace tavelo::net {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // as received
  std::string path;    // target without the query
  std::string query;   // after '?', still escaped
  Headers headers;
  std::string body;
  bool bodyTooLarge = false;  // the body passed the route's limit; `body` is then empty
  std::string remoteIp;

  // First header with that name (case-insensitive), or empty.
  std::string_view header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType;
  Headers headers;
  // Shared so large bodies (frames, files) are served without copying them.
  std::shared_ptr<const std::string> body;

  static HttpResponse text(int status, std::string body);
  static HttpResponse json(std::string body, int status = 200);
};

class HttpHandler {
 public:
  virtual ~HttpHandler() = default;
  // Largest body accepted for this path.
  virtual std::size_t bodyLimit(std::string_view path) const = 0;
  // True when handle() never blocks on this path and returns within microseconds (a lookup under
  // a short lock): it then runs on the connection's I/O thread, which spares the two thread
  // hand-offs a worker costs. Meant for paths polled hundreds of times a second.
  virtual bool quick(std::string_view /*path*/) const { return false; }
  virtual HttpResponse handle(const HttpRequest& request) = 0;
};

// Destroy the server before the Runtime, not on an I/O thread: the destructor closes the listener
// (a blocked serve() then returns operation_canceled) and every connection, and waits for them
// (including handlers still running). Limits: header 16 KiB, 30 s from the first byte of a request
// to the end of its header, 60 s idle between keep-alive requests, 30 s without progress while
// reading a body or writing a response.
class HttpServer {
 public:
  HttpServer(Runtime& runtime, HttpHandler& handler);
  ~HttpServer();
  // Binds and listens; std::errc::address_in_use tells that the address is taken.
  std::error_code listen(const std::string& address);
  std::uint16_t port() const;
  // Serves until accepting fails; blocks the calling thread (not an I/O thread) and returns the
  // error. Only call it on a server that will not be destroyed before serve() has started.
  std::error_code serve();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavelo::net
