#include "professor/link/registry.h"

#include <stdexcept>

#include "base/utf8.h"
#include "professor/link/file_transfer.h"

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

namespace {
constexpr std::size_t kStampBlock = 256;  // stamps per block: 8 KiB
}  // namespace

std::shared_ptr<net::WsConnection> Agent::currentConn() {
  std::lock_guard lock(mu_);
  return state_.conn;
}

std::shared_ptr<NotebookWriter> Agent::currentWriter() {
  std::shared_ptr<NotebookWriter> replaced;
  std::shared_ptr<NotebookWriter> current;
  {
    std::lock_guard lock(mu_);
    if (!state_.conn) {
      replaced = std::exchange(writer_, nullptr);
    } else if (!writer_ || !writer_->serves(state_.conn)) {
      replaced = std::exchange(writer_, std::make_shared<NotebookWriter>(
                                            state_.conn, escapeControls(state_.info.Host) + " " + id_.substr(0, 8)));
    }
    current = writer_;
  }
  if (replaced) replaced->stop();  // what was queued for a connection that is gone is dropped
  return current;
}

EncodedMsg encodeOnce(const proto::Msg& msg) { return std::make_shared<const std::string>(proto::encode(msg)); }

std::error_code Agent::send(const proto::Msg& msg) { return send(encodeOnce(msg)); }

std::error_code Agent::send(EncodedMsg encoded, std::chrono::milliseconds limit) {
  auto writer = currentWriter();
  if (!writer) return SendError::offline;
  if (!writer->send(Outgoing{std::move(encoded), net::MessageKind::text, limit})) return SendError::busy;
  return {};
}

std::shared_ptr<NotebookWriter> Agent::queue(EncodedMsg encoded) {
  auto writer = currentWriter();
  if (!writer || !writer->queue(Outgoing{std::move(encoded), net::MessageKind::text, kSendLimit})) return nullptr;
  return writer;
}

std::error_code Agent::sendFile(const std::string& name, std::shared_ptr<const std::string> data,
                                std::function<void(std::error_code)> onFinished) {
  auto writer = currentWriter();
  if (!writer) return SendError::offline;
  return sendFile(name, std::make_unique<MemorySource>(std::move(data)), std::move(onFinished));
}

std::error_code Agent::sendFile(const std::string& name, std::unique_ptr<FileSource> source,
                                std::function<void(std::error_code)> onFinished) {
  auto writer = currentWriter();
  if (!writer) return SendError::offline;
  auto transfer = std::make_shared<FileTransfer>(name, std::move(source), std::move(onFinished));
  if (!writer->startTransfer(std::move(transfer))) return SendError::busy;
  return {};
}

bool Agent::sendIfIdle(std::string_view message, net::MessageKind kind) {
  return sendIfIdle(std::make_shared<const std::string>(message), kind);
}

bool Agent::sendIfIdle(std::shared_ptr<const std::string> message, net::MessageKind kind) {
  auto writer = currentWriter();
  return writer && writer->sendIfIdle(std::move(message), kind);
}

Registry::~Registry() {
  // Records may outlive the registry (a connection still holds one): they keep no stamp of it.
  for (auto& [id, agent] : agents_) agent->setStamp(nullptr, nullptr);
}

std::size_t Registry::addStampValue(StampValue value) {
  std::unique_lock lock(mu_);
  if (!agents_.empty() || stampValues_.size() == kStampValues) throw std::logic_error("stamp values are set at start-up");
  stampValues_.push_back(std::move(value));
  return stampValues_.size() - 1;
}

void Registry::admit(Agent& agent) {
  StateStamp* stamp = nullptr;
  if (!freeStamps_.empty()) {
    stamp = freeStamps_.back();
    freeStamps_.pop_back();
  } else {
    if (stampBlocks_.empty() || stampsUsed_ == kStampBlock) {
      stampBlocks_.push_back(std::make_unique<StateStamp[]>(kStampBlock));
      stampsUsed_ = 0;
    }
    stamp = &stampBlocks_.back()[stampsUsed_++];
  }
  agent.setStamp(stamp, &stampValues_);
  membership_.changed();
}

void Registry::release(Agent& agent) {
  StateStamp* stamp = nullptr;
  {
    std::lock_guard lock(agent.mu_);
    stamp = std::exchange(agent.stamp_, nullptr);
  }
  if (stamp) freeStamps_.push_back(stamp);
  membership_.changed();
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
  if (inserted) {
    it->second = std::make_shared<Agent>(id);
    admit(*it->second);
  }
  return it->second;
}

void Registry::insert(AgentPtr agent) {
  std::unique_lock lock(mu_);
  auto [it, inserted] = agents_.try_emplace(agent->id(), std::move(agent));
  if (inserted) admit(*it->second);
}

bool Registry::erase(const std::string& id) {
  std::unique_lock lock(mu_);
  auto it = agents_.find(id);
  if (it == agents_.end()) return false;
  release(*it->second);
  agents_.erase(it);
  return true;
}

std::size_t Registry::size() const {
  std::shared_lock lock(mu_);
  return agents_.size();
}

AgentPtr Registry::removeLongestOffline() {
  std::unique_lock lock(mu_);
  auto oldest = agents_.end();
  TimePoint oldestSeen = TimePoint::max();
  for (auto it = agents_.begin(); it != agents_.end(); ++it) {
    const auto seen = it->second->with([](const AgentState& s) { return s.conn ? TimePoint::max() : s.lastSeen; });
    if (seen < oldestSeen) {  // online records count as seen at the end of time: never chosen
      oldest = it;
      oldestSeen = seen;
    }
  }
  if (oldest == agents_.end()) return nullptr;
  AgentPtr removed = std::move(oldest->second);
  agents_.erase(oldest);
  release(*removed);
  return removed;
}

std::vector<AgentPtr> Registry::all() const {
  std::shared_lock lock(mu_);
  std::vector<AgentPtr> out;
  out.reserve(agents_.size());
  for (const auto& [id, agent] : agents_) out.push_back(agent);
  return out;
}

std::vector<Registry::Stamped> Registry::allStamped() const {
  std::shared_lock lock(mu_);
  std::vector<Stamped> out;
  out.reserve(agents_.size());
  for (const auto& [id, agent] : agents_) out.push_back({agent, agent->stamp_});  // set under this lock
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
  release(*agent);
  return {Removal::removed, agent};
}

}  // namespace tavelo::professor
