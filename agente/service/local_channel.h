#pragma once
// The service's side of the local channel: authenticates the session helper by the session
// secret and relays between it and the console; one-off requests of desktop programs go to the
// capability registered for their first frame's kind.
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "agente/service/client_threads.h"
#include "agente/service/unproven_clients.h"
#include "ipc/conn.h"
#include "ipc/socket.h"
#include "proto/binary.h"
#include "proto/msg.h"

namespace tavelo::agente {

class Service;

// A client that has proved nothing yet gets this long to send its first frame; at most
// kMaxUnproven of them wait at once, and one more closes the one that has waited longest.
inline constexpr std::chrono::milliseconds kFirstFrameLimit{2000};
inline constexpr int kMaxUnproven = 8;
// The helper's frames are read up to the largest binary message the console takes.
inline constexpr std::uint32_t kMaxHelperFrame = static_cast<std::uint32_t>(proto::kMaxNotebookBinary);

class LocalChannel {
 public:
  explicit LocalChannel(Service& service);
  ~LocalChannel();
  // Listens and serves clients until closed.
  void serve(std::stop_token stop);
  void close();

 private:
  bool listen();
  void acceptLoop(std::stop_token stop);
  // Counts a new client among the waiting ones (closing the oldest in a flood).
  void admit(const std::shared_ptr<ipc::Conn>& conn);
  void handle(const std::shared_ptr<ipc::Conn>& conn);
  void serveHelper(const std::shared_ptr<ipc::Conn>& conn);
  struct HelperHellos {
    bool taken = false;         // this connection's hello was taken
    bool repeatLogged = false;  // and a repeated one logged
  };
  void onHelperJson(const std::string& payload, HelperHellos& hellos);
  void onHelperHello(proto::Msg hello);
  bool vouchForReportUser(proto::Msg& msg);

  Service& service_;
  ipc::Listener listener_;
  std::mutex mu_;  // guards the listener's opening against close()
  bool closed_ = false;
  UnprovenClients unproven_{kMaxUnproven};
  std::atomic<bool> floodLogged_{false};
  ClientThreads clients_;
};

}  // namespace tavelo::agente
