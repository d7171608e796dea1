#pragma once
// The sink's panel: the two routes the panel tabs poll, answered with fixed replies of the
// console's size, on the same HTTP layer and with the same threading (the list on a worker, frames
// on the I/O thread). What is left of the console's response times above these is its own work.
#include <memory>
#include <string>

#include "net/http_server.h"

namespace tavelo::bench {

class FixedPanel : public net::HttpHandler {
 public:
  FixedPanel(std::string agentsReply, std::string frameReply);

  std::size_t bodyLimit(std::string_view) const override { return 0; }
  bool quick(std::string_view path) const override;
  net::HttpResponse handle(const net::HttpRequest& request) override;

 private:
  const std::shared_ptr<const std::string> agents_, frame_;
};

}  // namespace tavelo::bench
