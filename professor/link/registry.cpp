#include "professor/link/registry.h"

#include "proto/binary.h"

namespace tavelo::professor {

namespace {

class SendCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "send"; }
  std::string message(int code) const override {
    switch (static_cast<SendError>(code)) {
      case SendError::offline: return "offline";
      case SendError::busy: return "conexao ocupada";
    }
    return "erro de envio";
  }
};

}  // namespace

const std::error_category& sendCategory() {
  static SendCategory category;
  return category;
}

std::error_code make_error_code(SendError e) { return {static_cast<int>(e), sendCategory()}; }

std::shared_ptr<net::WsConnection> Agent::currentConn() {
  std::lock_guard lock(mu_);
  return state_.conn;
}

std::error_code Agent::send(const proto::Msg& msg) {
  auto conn = currentConn();
  if (!conn) return SendError::offline;
  const std::string text = proto::encode(msg);
  if (!wmu_.acquire(kSendLimit)) return SendError::busy;
  WriteGate::Hold hold(wmu_);
  return conn->write(text, net::MessageKind::text, kSendLimit);
}

std::error_code Agent::sendFile(const std::string& name, std::string_view data) {
  auto conn = currentConn();
  if (!conn) return SendError::offline;
  proto::Msg begin;
  begin.T = "filebegin";
  begin.Text = name;
  begin.D = static_cast<std::int64_t>(data.size());
  proto::Msg end;
  end.T = "fileend";
  end.Text = name;

  if (!wmu_.acquire(kFileMessageLimit)) return SendError::busy;
  WriteGate::Hold hold(wmu_);  // the whole run: nothing may come between begin and end
  if (auto ec = conn->write(proto::encode(begin), net::MessageKind::text, kFileMessageLimit)) return ec;
  std::string chunk;
  chunk.reserve(proto::kChunkSize + 1);
  for (std::size_t offset = 0; offset < data.size(); offset += proto::kChunkSize) {
    chunk.assign(1, static_cast<char>(proto::BinKind::fileChunk));
    chunk.append(data.substr(offset, proto::kChunkSize));
    if (auto ec = conn->write(chunk, net::MessageKind::binary, kFileMessageLimit)) return ec;
  }
  return conn->write(proto::encode(end), net::MessageKind::text, kFileMessageLimit);
}

bool Agent::sendShareFrame(std::string_view message) {
  auto conn = currentConn();
  if (!conn || !wmu_.tryAcquire()) return false;
  WriteGate::Hold hold(wmu_);
  return !conn->write(message, net::MessageKind::binary, kShareFrameLimit);
}

AgentPtr Registry::find(const std::string& id) const {
  std::shared_lock lock(mu_);
  auto it = agents_.find(id);
  return it == agents_.end() ? nullptr : it->second;
}

AgentPtr Registry::findOrCreate(const std::string& id) {
  if (auto existing = find(id)) return existing;
  std::unique_lock lock(mu_);
  auto [it, inserted] = agents_.try_emplace(id, nullptr);
  if (inserted) it->second = std::make_shared<Agent>(id);
  return it->second;
}

void Registry::insert(AgentPtr agent) {
  std::unique_lock lock(mu_);
  agents_.try_emplace(agent->id(), std::move(agent));
}

bool Registry::erase(const std::string& id) {
  std::unique_lock lock(mu_);
  return agents_.erase(id) > 0;
}

std::vector<AgentPtr> Registry::all() const {
  std::shared_lock lock(mu_);
  std::vector<AgentPtr> out;
  out.reserve(agents_.size());
  for (const auto& [id, agent] : agents_) out.push_back(agent);
  return out;
}

std::vector<AgentPtr> Registry::findEach(const std::vector<std::string>& ids) const {
  std::shared_lock lock(mu_);
  std::vector<AgentPtr> out;
  out.reserve(ids.size());
  for (const std::string& id : ids)
    if (auto it = agents_.find(id); it != agents_.end()) out.push_back(it->second);
  return out;
}

std::pair<Registry::Removal, AgentPtr> Registry::removeUnless(const std::string& id,
                                                              const std::function<bool(AgentState&)>& keep) {
  std::unique_lock lock(mu_);
  auto it = agents_.find(id);
  if (it == agents_.end()) return {Removal::missing, nullptr};
  AgentPtr agent = it->second;
  if (agent->with(keep)) return {Removal::kept, agent};
  agents_.erase(it);
  return {Removal::removed, agent};
}

}  // namespace tavelo::professor
