#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/ws_server.h"

// A notebook connection that records what the console writes; writes can be held open to play a
// slow notebook (an asynchronous one completes when released) or made to fail.
class FakeConnection : public tavelo::net::WsConnection {
 public:
  struct Written {
    std::string payload;
    tavelo::net::MessageKind kind;
  };

  explicit FakeConnection(std::string ip = "10.0.0.9") : ip_(std::move(ip)) {}

  const std::string& remoteIp() const override { return ip_; }

  std::error_code write(std::string_view payload, tavelo::net::MessageKind kind,
                        std::chrono::milliseconds) override {
    std::unique_lock lock(mu_);
    ++writesStarted_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return !holdWrites_; });
    written_.push_back({std::string(payload), kind});
    return {};
  }

  void writeAsync(std::shared_ptr<const std::string> payload, tavelo::net::MessageKind kind,
                  std::chrono::milliseconds, std::function<void(std::error_code)> done) override {
    std::error_code result;
    {
      std::lock_guard lock(mu_);
      ++writesStarted_;
      cv_.notify_all();
      if (holdWrites_) {
        held_.push_back({std::move(payload), kind, std::move(done)});
        return;
      }
      result = failure_;
      if (!result) written_.push_back({*payload, kind});
    }
    done(result);
  }

  void failWrites(std::error_code ec) {
    std::lock_guard lock(mu_);
    failure_ = ec;
  }

  void close() override {
    std::lock_guard lock(mu_);
    closed_ = true;
  }

  void holdWrites(bool hold) {
    std::vector<Held> released;
    {
      std::lock_guard lock(mu_);
      holdWrites_ = hold;
      cv_.notify_all();
      if (!hold) released.swap(held_);
      for (const Held& h : released) written_.push_back({*h.payload, h.kind});
    }
    for (Held& h : released) h.done({});
  }
  bool waitForWritesStarted(int n) {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, std::chrono::seconds(5), [&] { return writesStarted_ >= n; });
  }
  std::vector<Written> written() {
    std::lock_guard lock(mu_);
    return written_;
  }
  bool closed() {
    std::lock_guard lock(mu_);
    return closed_;
  }

 private:
  struct Held {
    std::shared_ptr<const std::string> payload;
    tavelo::net::MessageKind kind;
    std::function<void(std::error_code)> done;
  };
  std::string ip_;
  std::mutex mu_;
  std::vector<Held> held_;
  std::error_code failure_;
  std::condition_variable cv_;
  std::vector<Written> written_;
  int writesStarted_ = 0;
  bool holdWrites_ = false;
  bool closed_ = false;
};
