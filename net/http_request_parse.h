#pragma once
// One HTTP request read from bytes already received, with the server's limits and refusals: the
// server reads each request through the same steps (net/request_reading.h), over its socket.
#include <cstddef>
#include <functional>
#include <string_view>

#include "net/http_server.h"

namespace tavelo::net {

struct ParsedRequest {
  int refusal = 0;        // the status the server answers before closing (400, 411, 431); 0 if none
  bool complete = false;  // the header, and the body unless it was too large, were all there
  HttpRequest request;    // when not refused
};

// `bodyLimit` gives the largest body accepted for a path, as HttpHandler::bodyLimit does.
ParsedRequest parseHttpRequest(std::string_view bytes, const std::function<std::size_t(std::string_view)>& bodyLimit);

}  // namespace tavelo::net
