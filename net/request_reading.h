#pragma once
// The steps of reading one request that do not depend on where its bytes come from: the server
// takes them over its socket, parseHttpRequest over a buffer. Internal to net (includes Beast).
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "net/http_server.h"

namespace tavelo::net {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// A header is read into this many bytes at most.
constexpr std::uint32_t kHeaderLimit = 16 * 1024;

// Before the header: its limit, and no body limit until the path is known.
void prepareHeaderRead(RequestParser& parser);
// The status answering a header that failed to parse.
int headerErrorStatus(boost::system::error_code ec);
// The status refusing the request once its header is read (411 for a chunked body), or 0.
int headerRefusal(const RequestParser& parser);
void fillRequest(HttpRequest& req, const RequestParser& parser, const std::string& remoteIp);
// A declared length over the path's limit: refused without reading the body.
bool declaresBodyOver(const RequestParser& parser, std::size_t limit);

}  // namespace tavelo::net
