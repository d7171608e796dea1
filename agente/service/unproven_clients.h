#pragma once
// The local-channel clients that have not sent their first frame yet, in arrival order. At most
// kMaxUnproven are kept: a new client closes the oldest waiting one, so a flood of idle sockets
// can never keep the session helper (which sends its secret at once) out, and the flood costs at
// most kMaxUnproven waiting clients.
#include <list>
#include <memory>
#include <mutex>

#include "ipc/conn.h"

namespace tavelo::agente {

class UnprovenClients {
 public:
  explicit UnprovenClients(std::size_t limit) : limit_(limit) {}

  // Counts `conn` among the waiting clients; closes the oldest when the count would pass the
  // limit. True when one was closed (a flood: worth a log line).
  bool admit(const std::shared_ptr<ipc::Conn>& conn);
  // `conn` has sent its first frame, or is gone.
  void leave(const std::shared_ptr<ipc::Conn>& conn);
  std::size_t waiting();

 private:
  const std::size_t limit_;
  std::mutex mu_;  // a leaf, never held while a socket is shut down
  std::list<std::shared_ptr<ipc::Conn>> waiting_;
};

}  // namespace tavelo::agente
