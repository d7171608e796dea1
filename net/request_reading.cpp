#include "net/request_reading.h"

#include <iterator>

#include <boost/asio/buffer.hpp>

#include "net/http_request_parse.h"

namespace tavelo::net {

namespace http = boost::beast::http;

void prepareHeaderRead(RequestParser& parser) {
  parser.header_limit(kHeaderLimit);
  parser.body_limit(boost::none);  // decided per path once the header is known
}

int headerErrorStatus(boost::system::error_code ec) { return ec == http::error::header_limit ? 431 : 400; }

// The page and scripts always send a length, so no chunk line or trailer is ever read. Any
// transfer coding is refused, not only one the parser reads as chunked: a value it cannot read
// would otherwise leave the body to be taken as the next request.
int headerRefusal(const RequestParser& parser) {
  return parser.chunked() || parser.get().count(http::field::transfer_encoding) ? 411 : 0;
}

void fillRequest(HttpRequest& req, const RequestParser& parser, const std::string& remoteIp) {
  const auto& head = parser.get();
  req.method.assign(head.method_string().data(), head.method_string().size());
  req.target.assign(head.target().data(), head.target().size());
  const auto q = req.target.find('?');
  req.path = req.target.substr(0, q);
  if (q != std::string::npos) req.query = req.target.substr(q + 1);
  req.headers.reserve(static_cast<std::size_t>(std::distance(head.begin(), head.end())));
  for (const auto& field : head) {
    req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  }
  req.remoteIp = remoteIp;
}

bool declaresBodyOver(const RequestParser& parser, std::size_t limit) {
  const auto len = parser.content_length();
  return len && *len > limit;
}

namespace {

// Feeds the bytes to the parser until `done` holds; false on a parse error (left in ec) or when
// the bytes ran out first.
template <class Done>
bool feed(RequestParser& parser, std::string_view& bytes, boost::system::error_code& ec, Done done) {
  while (!done()) {
    if (bytes.empty()) return false;
    const std::size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
    bytes.remove_prefix(used);
    if (ec == http::error::need_more) {
      ec = {};
      if (used == 0) return false;  // the parser waits for bytes that never come
    } else if (ec) {
      return false;
    }
  }
  return true;
}

}  // namespace

ParsedRequest parseHttpRequest(std::string_view bytes, const std::function<std::size_t(std::string_view)>& bodyLimit) {
  ParsedRequest out;
  RequestParser parser;
  prepareHeaderRead(parser);
  boost::system::error_code ec;
  if (!feed(parser, bytes, ec, [&] { return parser.is_header_done(); })) {
    if (ec) out.refusal = headerErrorStatus(ec);
    return out;
  }
  if ((out.refusal = headerRefusal(parser))) return out;
  fillRequest(out.request, parser, "");
  const std::size_t limit = bodyLimit(out.request.path);
  if (declaresBodyOver(parser, limit)) {
    out.request.bodyTooLarge = true;
    out.complete = true;
    return out;
  }
  parser.body_limit(limit);
  if (!feed(parser, bytes, ec, [&] { return parser.is_done(); })) {
    if (ec == http::error::body_limit) {
      out.request.bodyTooLarge = true;
      out.complete = true;
    }
    return out;
  }
  out.request.body = parser.release().body();
  out.complete = true;
  return out;
}

}  // namespace tavelo::net
