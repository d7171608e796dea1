#pragma once
// One thread per local-channel client, joined once its client is done: a long-running service
// never piles up finished threads, and closing shuts every client down and waits for it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ipc/conn.h"

namespace tavelo::agente {

class ClientThreads {
 public:
  using Serve = std::function<void(const std::shared_ptr<ipc::Conn>&)>;

  ~ClientThreads() { closeAll(); }
  // Serves `conn` on a thread of its own; false when closed or the thread could not start.
  bool start(const std::shared_ptr<ipc::Conn>& conn, Serve serve);
  // Joins the threads whose client is done.
  void reap();
  // Shuts every client down and joins every thread; later starts fail.
  void closeAll();

 private:
  struct Client {
    std::shared_ptr<ipc::Conn> conn;
    std::jthread thread;
  };
  void finished(std::uint64_t id);

  std::mutex mu_;
  std::map<std::uint64_t, Client> running_;
  std::vector<std::jthread> done_;
  std::uint64_t nextId_ = 0;
  bool closed_ = false;
};

}  // namespace tavelo::agente
