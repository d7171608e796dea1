#include "agente/service/unproven_clients.h"

namespace tavelo::agente {

bool UnprovenClients::admit(const std::shared_ptr<ipc::Conn>& conn) {
  std::shared_ptr<ipc::Conn> oldest;
  {
    std::lock_guard lock(mu_);
    if (waiting_.size() >= limit_) {
      oldest = std::move(waiting_.front());
      waiting_.pop_front();
    }
    waiting_.push_back(conn);
  }
  if (oldest) oldest->shutdown();  // its first-frame read fails and its thread ends
  return oldest != nullptr;
}

void UnprovenClients::leave(const std::shared_ptr<ipc::Conn>& conn) {
  std::lock_guard lock(mu_);
  waiting_.remove(conn);
}

std::size_t UnprovenClients::waiting() {
  std::lock_guard lock(mu_);
  return waiting_.size();
}

}  // namespace tavelo::agente
