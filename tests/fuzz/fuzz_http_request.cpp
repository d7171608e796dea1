// Any local program may send the panel bytes. Read as one request with the server's own steps and
// answered by the panel's router: the header block and body stay within their limits, a chunked
// body is refused, and the router answers a foreign Host or Origin, or an API path without the
// key, with 403 and nothing else, and never with a server error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/strings.h"
#include "check.h"
#include "net/http_request_parse.h"
#include "professor/panel/panel_key.h"
#include "professor/panel/router.h"
#include "professor/panel/web_files.h"

// The embedded pages are built by the console's build, not here: the panel falls back to its text.
namespace tavelo::professor::web {
std::optional<std::string_view> file(std::string_view) { return std::nullopt; }
}  // namespace tavelo::professor::web

namespace {

using namespace tavelo;
using namespace tavelo::professor;

// The limit HttpLimits documents, stated apart from net's constant so a change there is caught.
constexpr std::size_t kHeaderLimit = 16 * 1024;
constexpr std::string_view kKey = "chave-de-teste-0123456789";
constexpr std::string_view kHandled = "X-Fuzz-Handled";

struct Console {
  Console() : panel("127.0.0.1:8080") {
    panel.setKey(std::string(kKey));
    auto handled = [](const net::HttpRequest& req) {
      net::HttpResponse res = net::HttpResponse::text(200, req.body);
      res.headers.emplace_back(kHandled, "1");
      return res;
    };
    panel.route("/", 0, handled, RouteKind::quick);
    panel.route("/api/estado", 0, handled, RouteKind::quick);
    panel.route("/api/enviar", 64, handled);
  }
  Panel panel;
};

// A chunked body: the last coding a Transfer-Encoding names is "chunked".
bool namesChunked(const net::HttpRequest& req) {
  for (const auto& [name, value] : req.headers) {
    if (!iequals(name, "Transfer-Encoding")) continue;
    const auto comma = value.rfind(',');
    const std::string_view last = comma == std::string::npos ? std::string_view(value) : std::string_view(value).substr(comma + 1);
    if (iequals(trim(last), "chunked")) return true;
  }
  return false;
}

bool handled(const net::HttpResponse& res) {
  for (const auto& [name, value] : res.headers)
    if (name == kHandled) return true;
  return false;
}

void checkParsed(std::string_view bytes, const net::ParsedRequest& parsed, const Panel& panel) {
  FUZZ_CHECK(parsed.refusal == 0 || parsed.refusal == 400 || parsed.refusal == 411 || parsed.refusal == 431);
  if (parsed.refusal || !parsed.complete) return;
  const std::size_t headerEnd = bytes.find("\r\n\r\n");
  FUZZ_CHECK(headerEnd != std::string_view::npos && headerEnd + 4 <= kHeaderLimit);
  const net::HttpRequest& req = parsed.request;
  FUZZ_CHECK(!namesChunked(req));
  FUZZ_CHECK(req.body.size() <= panel.bodyLimit(req.path));
  FUZZ_CHECK(!req.bodyTooLarge || req.body.empty());
  FUZZ_CHECK(req.path.find('?') == std::string::npos);
  FUZZ_CHECK(req.target == (req.target.size() > req.path.size() ? req.path + "?" + req.query : req.path));
}

void checkAnswer(const net::HttpRequest& req, Panel& panel) {
  const net::HttpResponse res = panel.handle(req);
  FUZZ_CHECK(res.status >= 200 && res.status < 500);
  if (!originRefusal(req, panelHosts("127.0.0.1:8080")).empty()) FUZZ_CHECK(res.status == 403);
  if (req.path.starts_with("/api/") && !presentsKey(req, kKey)) FUZZ_CHECK(res.status == 403);
  if (handled(res)) FUZZ_CHECK(panel.admits(req));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Console console;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const net::ParsedRequest parsed =
      net::parseHttpRequest(bytes, [](std::string_view path) { return console.panel.bodyLimit(path); });
  checkParsed(bytes, parsed, console.panel);
  if (parsed.refusal == 0 && parsed.complete) checkAnswer(parsed.request, console.panel);
  return 0;
}
