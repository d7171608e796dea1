#pragma once
// The service's side of the local channel: authenticates the session helper by the session
// secret and relays between it and the console; one-off requests of desktop programs go to the
// capability registered for their first frame's kind.
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "ipc/conn.h"
#include "ipc/socket.h"
#include "proto/msg.h"

namespace tavelo::agente {

class Service;

inline constexpr std::chrono::milliseconds kFirstFrameLimit{5000};

class LocalChannel {
 public:
  explicit LocalChannel(Service& service) : service_(service) {}
  ~LocalChannel();
  // Listens and serves clients until closed.
  void serve(std::stop_token stop);
  void close();

 private:
  void handle(const std::shared_ptr<ipc::Conn>& conn);
  void serveHelper(const std::shared_ptr<ipc::Conn>& conn);
  void onHelperJson(const std::string& payload);
  void onHelperHello(proto::Msg hello);

  Service& service_;
  ipc::Listener listener_;
  std::mutex clientsMu_;
  std::vector<std::jthread> clients_;
  std::vector<std::weak_ptr<ipc::Conn>> open_;
  bool closed_ = false;
};

// Whether `user` is listed in the output of "net localgroup <Administrators>".
bool listedInGroup(const std::string& netOutput, const std::string& user);

}  // namespace tavelo::agente
