#pragma once
// The session helper: the agent's process in the logged-on user's session. It reads the
// service's channel and hands each message to the capabilities that registered for it.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "agente/platform/image.h"
#include "agente/platform/platform.h"
#include "ipc/conn.h"
#include "proto/binary.h"
#include "proto/msg.h"

namespace tavelo::agente {

// The user name without its domain part.
std::string userWithoutDomain(const std::string& account);

class Helper {
 public:
  using Handler = std::function<void(const proto::Msg&)>;
  using BinaryHandler = std::function<void(std::string_view data)>;

  Helper(Platform& platform, std::shared_ptr<ipc::Conn> channel);

  // Capabilities register what they carry out: a command by its `c`, a message by its `t`, a
  // binary message by its kind; several may register for one, and run in registration order.
  // What nobody registered is ignored.
  void onCommand(const std::string& c, Handler handler) { commands_.emplace(c, std::move(handler)); }
  void onMessage(const std::string& t, Handler handler) { messages_.emplace(t, std::move(handler)); }
  void onBinary(proto::BinKind kind, BinaryHandler handler) { binary_.emplace(kind, std::move(handler)); }
  // Runs once hello has gone out, on the reader's thread: where capabilities start what may
  // write to the service unasked.
  void onStarted(std::function<void()> hook) { started_.push_back(std::move(hook)); }

  // Sends hello and reads the channel until it breaks.
  void run();
  void handle(const proto::Msg& msg);
  void handleFrame(const ipc::Frame& frame);
  // Breaks the channel, which ends run().
  void disconnect() { channel_->shutdown(); }

  std::error_code sendJSON(const proto::Msg& msg);
  std::error_code sendBinary(proto::BinKind kind, std::string_view data);

  bool serviceConnected() const { return serviceConnected_; }
  const Rect& screenRect() const { return screen_; }
  Platform& platform() { return p_; }

 private:
  void sendHello();

  Platform& p_;
  std::shared_ptr<ipc::Conn> channel_;
  Rect screen_;
  std::atomic<bool> serviceConnected_{false};
  std::multimap<std::string, Handler> commands_, messages_;
  std::multimap<proto::BinKind, BinaryHandler> binary_;
  std::vector<std::function<void()>> started_;
};

}  // namespace tavelo::agente
