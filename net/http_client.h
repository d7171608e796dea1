#pragma once
// One small HTTP request to a listener on this computer, with a deadline: how a second console
// asks the running one for something (the panel is plain HTTP on loopback).
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelo::net {

struct LocalReply {
  int status = 0;
  std::string body;
};

// Sends `method path` to "host:port" with `headers` and an empty body, and reads the reply to the
// end; nothing when it cannot connect, times out or the reply is not HTTP. The reply is cut at
// 64 KiB.
std::optional<LocalReply> requestLocal(const std::string& address, const std::string& method, const std::string& path,
                                       const std::vector<std::pair<std::string, std::string>>& headers,
                                       std::chrono::milliseconds deadline);

}  // namespace tavelo::net
