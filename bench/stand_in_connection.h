#pragma once
// A notebook's connection that takes every write and sends nothing: the console's records and hub
// behave as with a notebook on the other end, at no cost.
#include <functional>
#include <memory>
#include <string>

#include "net/ws_server.h"

namespace tavelo::bench {

class StandInConnection : public net::WsConnection {
 public:
  explicit StandInConnection(std::string ip) : ip_(std::move(ip)) {}
  const std::string& remoteIp() const override { return ip_; }
  std::error_code write(std::string_view, net::MessageKind, std::chrono::milliseconds) override { return {}; }
  void writeAsync(std::shared_ptr<const std::string>, net::MessageKind, std::chrono::milliseconds,
                  std::function<void(std::error_code)> done) override {
    done({});
  }
  void close() override {}

 private:
  std::string ip_;
};

}  // namespace tavelo::bench
