#include "professor/panel/static_file.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "base/files.h"
#include "base/strings.h"

namespace fs = std::filesystem;
using namespace std::chrono;

namespace tavelo::professor {

namespace {

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only types that a browser shows inertly; anything else is downloaded, never rendered as a page
// of the panel's origin.
std::string contentTypeOf(const fs::path& file) {
  const std::string ext = toLower(file.extension().string());
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".png") return "image/png";
  if (ext == ".gif") return "image/gif";
  if (ext == ".webp") return "image/webp";
  if (ext == ".pdf") return "application/pdf";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

// Digits only, no sign or blank.
std::optional<std::size_t> decimal(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;  // 18 digits cannot overflow
  std::size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::size_t>(c - '0');
  }
  return value;
}

system_clock::time_point modified(const fs::path& file) {
  std::error_code ec;
  auto t = fs::last_write_time(file, ec);
  if (ec) return {};
  return time_point_cast<seconds>(file_clock::to_sys(t));
}

bool notModifiedSince(const net::HttpRequest& request, system_clock::time_point mtime) {
  auto since = parseHttpDate(request.header("If-Modified-Since"));
  return since && mtime != system_clock::time_point{} && mtime <= *since;
}

// A Range is honoured unless If-Range names another version of the file.
bool rangeApplies(const net::HttpRequest& request, const std::string& lastModified) {
  std::string_view ifRange = request.header("If-Range");
  return ifRange.empty() || ifRange == lastModified;
}

net::HttpResponse partial(std::shared_ptr<const std::string> whole, ByteRange range, net::HttpResponse base) {
  const std::size_t size = whole->size();
  if (range.length == 0) {
    base.status = 416;
    base.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
    base.body = std::make_shared<const std::string>();
    return base;
  }
  base.status = 206;
  base.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                 std::to_string(range.first + range.length - 1) + "/" +
                                                 std::to_string(size));
  base.body = std::make_shared<const std::string>(whole->substr(range.first, range.length));
  return base;
}

}  // namespace

std::string attachmentDisposition(std::string_view name) {
  std::string fallback;
  bool ascii = true;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    ascii = ascii && u >= 32 && u < 127;
    if (u < 32 || u >= 127) {
      if ((u & 0xC0) != 0x80) fallback += '_';  // one "_" for a whole UTF-8 sequence
      continue;
    }
    if (c == '"' || c == '\\') fallback += '\\';
    fallback += c;
  }
  std::string value = "attachment; filename=\"" + fallback + '"';
  if (ascii) return value;
  value += "; filename*=UTF-8''";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : name) {  // RFC 5987 attr-chars stay, every other byte is percent-encoded
    const auto u = static_cast<unsigned char>(c);
    const bool attrChar = std::isalnum(u) && u < 128 ? true : std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos;
    if (attrChar) {
      value += c;
    } else {
      value += '%';
      value += kHex[u >> 4];
      value += kHex[u & 15];
    }
  }
  return value;
}

std::optional<fs::path> fileInside(const fs::path& dir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(dir, ec);
  if (ec) return std::nullopt;
  const fs::path full = fs::weakly_canonical(base / fs::path(std::string(name)), ec);
  if (ec || full.parent_path() != base) return std::nullopt;
  return full;
}

std::string httpDate(system_clock::time_point t) {
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{floor<seconds>(t - day)};
  const weekday wd{day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s, %02u %s %04d %02d:%02d:%02d GMT", kDays[wd.c_encoding()],
                static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                static_cast<int>(ymd.year()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
  return buf;
}

std::optional<system_clock::time_point> parseHttpDate(std::string_view text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": every field at a fixed place.
  if (text.size() != 29 || text.substr(3, 2) != ", " || text.substr(25) != " GMT" || text[7] != ' ' ||
      text[11] != ' ' || text[16] != ' ' || text[19] != ':' || text[22] != ':')
    return std::nullopt;
  int month = 0;
  while (month < 12 && text.substr(8, 3) != kMonths[static_cast<std::size_t>(month)]) ++month;
  auto d = decimal(text.substr(5, 2)), y = decimal(text.substr(12, 4)), h = decimal(text.substr(17, 2)),
       mi = decimal(text.substr(20, 2)), s = decimal(text.substr(23, 2));
  if (month == 12 || !d || !y || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;
  const year_month_day ymd{year{static_cast<int>(*y)}, std::chrono::month{static_cast<unsigned>(month + 1)},
                           day{static_cast<unsigned>(*d)}};
  if (!ymd.ok()) return std::nullopt;
  return sys_days{ymd} + hours{*h} + minutes{*mi} + seconds{*s};
}

std::optional<ByteRange> requestedRange(std::string_view header, std::size_t size) {
  constexpr std::string_view unit = "bytes=";
  if (header.substr(0, unit.size()) != unit) return std::nullopt;
  std::string_view bounds = trim(header.substr(unit.size()));
  const auto dash = bounds.find('-');
  if (dash == std::string_view::npos || bounds.find(',') != std::string_view::npos) return std::nullopt;
  std::string_view from = trim(bounds.substr(0, dash)), to = trim(bounds.substr(dash + 1));
  if (from.empty()) {  // the last N bytes
    auto n = decimal(to);
    if (!n) return std::nullopt;
    if (*n == 0 || size == 0) return ByteRange{};
    const std::size_t length = std::min(*n, size);
    return ByteRange{size - length, length};
  }
  auto first = decimal(from);
  auto last = to.empty() ? std::optional<std::size_t>(SIZE_MAX) : decimal(to);
  if (!first || !last || *last < *first) return std::nullopt;
  if (*first >= size) return ByteRange{};
  return ByteRange{*first, std::min(*last, size - 1) - *first + 1};
}

net::HttpResponse serveFile(const net::HttpRequest& request, const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return net::HttpResponse::text(404, "404 page not found");
  auto data = readFile(file);
  if (!data) return net::HttpResponse::text(404, "404 page not found");
  const auto mtime = modified(file);
  const std::string lastModified = mtime == system_clock::time_point{} ? std::string() : httpDate(mtime);

  net::HttpResponse res;
  res.contentType = contentTypeOf(file);
  res.headers = {{"Accept-Ranges", "bytes"}, {"X-Content-Type-Options", "nosniff"}};
  if (!lastModified.empty()) res.headers.emplace_back("Last-Modified", lastModified);
  if (notModifiedSince(request, mtime)) {
    res.status = 304;
    res.body = std::make_shared<const std::string>();
    return res;
  }
  auto whole = std::make_shared<const std::string>(std::move(*data));
  if (rangeApplies(request, lastModified))
    if (auto range = requestedRange(request.header("Range"), whole->size())) return partial(whole, *range, res);
  res.body = std::move(whole);
  return res;
}

}  // namespace tavelo::professor
