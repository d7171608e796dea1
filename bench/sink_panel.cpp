#include "bench/sink_panel.h"

#include "base/url.h"
#include "bench/sink_push.h"
#include "proto/msg.h"

namespace tavelo::bench {

namespace {
constexpr std::string_view kAgentsPath = "/api/agents";
constexpr std::string_view kFramePath = "/api/frame";
constexpr std::string_view kSharePath = "/api/share";
constexpr std::string_view kSendPath = "/api/send";
constexpr std::string_view kCmdPath = "/api/cmd";
constexpr std::size_t kCmdBodyLimit = 65536;  // the console's
constexpr std::size_t kShareBodyLimit = 8388608;  // the console's
constexpr std::size_t kSendBodyLimit = 209715200;  // the console's
constexpr char kWindowFrameKind = 5;
}  // namespace

FixedPanel::FixedPanel(std::string agentsReply, std::string frameReply, SinkRelay& relay)
    : agents_(std::make_shared<const std::string>(std::move(agentsReply))),
      frame_(std::make_shared<const std::string>(std::move(frameReply))), relay_(relay) {}

std::size_t FixedPanel::bodyLimit(std::string_view path) const {
  if (path == kSharePath) return kShareBodyLimit;
  if (path == kCmdPath) return kCmdBodyLimit;
  return path == kSendPath ? kSendBodyLimit : 0;
}

bool FixedPanel::quick(std::string_view path) const { return path == kFramePath; }

net::HttpResponse FixedPanel::handle(const net::HttpRequest& request) {
  net::HttpResponse res;
  if (request.path == kAgentsPath) {
    res.contentType = "application/json; charset=utf-8";
    res.body = agents_;
  } else if (request.path == kFramePath) {
    res.contentType = "image/jpeg";
    res.headers = {{"Cache-Control", "no-store"}};
    res.body = frame_;
  } else if (request.path == kSharePath && request.method == "POST" && !request.body.empty()) {
    auto message = std::make_shared<std::string>();
    message->reserve(request.body.size() + 1);
    message->push_back(kWindowFrameKind);
    message->append(request.body);
    res = net::HttpResponse::text(200, std::to_string(relay_.relay(message)));
  } else if (request.path == kCmdPath && request.method == "POST") {
    // The least a console must do with a command: read it, and write it once to every notebook.
    auto msg = proto::decode(request.body);
    if (!msg) {
      res = net::HttpResponse::text(400, "json invalido");
    } else {
      auto encoded = std::make_shared<const std::string>(proto::encode(*msg));
      res = net::HttpResponse::text(200, std::to_string(relay_.relay(encoded, net::MessageKind::text)));
    }
  } else if (request.path == kSendPath && request.method == "POST") {
    auto data = std::make_shared<const std::string>(std::move(request.body));
    const std::string name = queryParam(request.query, "name").value_or("arquivo");
    res = net::HttpResponse::text(200, std::to_string(pushFile(relay_, name, std::move(data))));
  } else {
    res = net::HttpResponse::text(404, "404 page not found");
  }
  // The headers the console's panel adds to every reply cost the same here.
  res.headers.emplace_back("X-Content-Type-Options", "nosniff");
  res.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
  return res;
}

}  // namespace tavelo::bench
