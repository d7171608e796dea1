#pragma once
// Serving a file from one of the console's folders with the usual static-file semantics:
// content type from the extension, Last-Modified / If-Modified-Since and single byte ranges.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_server.h"

namespace tavelo::professor {

// `name` joined to `dir` when the result, links resolved, stays inside `dir`; names with
// separators or parent steps never pass.
std::optional<std::filesystem::path> fileInside(const std::filesystem::path& dir, std::string_view name);

// A Content-Disposition value that downloads the file as `name`: a plain ASCII fallback in
// `filename` and, for other names, the exact UTF-8 name in `filename*` (RFC 6266).
std::string attachmentDisposition(std::string_view name);

// The file as a reply: 404 "404 page not found" when it cannot be read.
net::HttpResponse serveFile(const net::HttpRequest& request, const std::filesystem::path& file);

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT") and back; nothing for another form.
std::string httpDate(std::chrono::system_clock::time_point t);
std::optional<std::chrono::system_clock::time_point> parseHttpDate(std::string_view text);

// The byte range a Range header asks of a body of `size` bytes: nothing to serve it whole
// (no header, another unit, several ranges, bad syntax); an empty range when unsatisfiable.
struct ByteRange {
  std::size_t first = 0;
  std::size_t length = 0;
};
std::optional<ByteRange> requestedRange(std::string_view header, std::size_t size);

}  // namespace tavelo::professor
