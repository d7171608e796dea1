#pragma once
// The sink's panel: the two routes the panel tabs poll, answered with fixed replies of the
// console's size, on the same HTTP layer and with the same threading (the list on a worker, frames
// on the I/O thread). What is left of the console's response times above these is its own work.
// A window-sharing frame posted to it goes to every connection through the sink's relay, and a file
// posted to "/api/send" is pushed to every connection as the console sends one.
#include <memory>
#include <string>

#include "bench/sink_relay.h"
#include "net/http_server.h"

namespace tavelo::bench {

class FixedPanel : public net::HttpHandler {
 public:
  FixedPanel(std::string agentsReply, std::string frameReply, SinkRelay& relay);

  std::size_t bodyLimit(std::string_view path) const override;
  bool quick(std::string_view path) const override;
  net::HttpResponse handle(const net::HttpRequest& request) override;

 private:
  const std::shared_ptr<const std::string> agents_, frame_;
  SinkRelay& relay_;
};

}  // namespace tavelo::bench
