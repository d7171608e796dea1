#pragma once
// Plain HTTP/1.1 server with keep-alive. The application sees whole requests and returns whole
// responses; its handler runs on a worker thread, so it may block (except on paths it declares
// quick).
#include <chrono>
#include <cstddef>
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
  // A handler may move the body out (a file sent to a whole room is then held only once).
  mutable std::string body;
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

// What one client may hold of the server. A header is read into 16 KiB at most; a chunked body is
// refused with 411 (the page and scripts always send a length), so no chunk line or trailer is
// ever read.
struct HttpLimits {
  std::chrono::milliseconds headerTime{30000};  // from a request's first byte to the end of its header
  std::chrono::milliseconds idleTime{30000};    // keep-alive: waiting for the next request
  std::chrono::milliseconds stallTime{30000};   // each step of a body read or a response write
  std::chrono::milliseconds bodyTime{120000};   // a whole body (uploads come over loopback)
  // Open connections. When they are all taken, the one that has waited longest without a request
  // in progress (idle, or its header still arriving) is closed to make room, so a flood of idle
  // connections never keeps the teacher's page out.
  std::size_t maxConnections = 256;
};

// Destroy the server before the Runtime, not on an I/O thread: the destructor closes the listener
// (a blocked serve() then returns operation_canceled) and every connection, and waits for them
// (including handlers still running).
class HttpServer {
 public:
  HttpServer(Runtime& runtime, HttpHandler& handler, HttpLimits limits = {});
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
