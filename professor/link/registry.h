#pragma once
// The console's record of every notebook it knows, and the operations that talk to one: each
// notebook has its own writer, so nobody waits on another notebook's socket.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "net/ws_server.h"
#include "professor/link/feature_slots.h"
#include "professor/link/file_transfer.h"
#include "professor/link/notebook_writer.h"
#include "proto/msg.h"

namespace tavelo::professor {

using Clock = std::chrono::system_clock;
using TimePoint = Clock::time_point;

// What the console knows of one notebook; guarded by its record's `mu`. Only what every notebook
// has lives here; each capability keeps its own state in a slot.
struct AgentState {
  std::shared_ptr<net::WsConnection> conn;  // none while offline
  proto::Msg info;                          // the last hello, amended by state messages
  std::string ip;
  TimePoint lastSeen{};
  FeatureSlots slots;

  template <class T>
  T& slot() {
    return slots.get<T>();
  }
  template <class T>
  const T& slot() const {
    return slots.view<T>();
  }
};

const std::error_category& sendCategory();
enum class SendError { offline = 1, busy = 2 };
std::error_code make_error_code(SendError e);

// A text message encoded once, so that every notebook it goes to queues the same bytes.
using EncodedMsg = std::shared_ptr<const std::string>;
EncodedMsg encodeOnce(const proto::Msg& msg);

class Agent {
 public:
  explicit Agent(std::string id) : id_(std::move(id)) {}
  const std::string& id() const { return id_; }

  // Runs fn with the record's data lock held. Never send or wait inside.
  template <class F>
  auto with(F&& fn) {
    std::lock_guard lock(mu_);
    return fn(state_);
  }

  // Queues one text message for the notebook's writer and returns at once (the notebook then
  // counts as reached). SendError::offline when there is no connection, busy when its queue is full.
  std::error_code send(const proto::Msg& msg);
  // The same, encoded once for every notebook it goes to; `limit` bounds its write (a picture may
  // need longer than a command).
  std::error_code send(EncodedMsg encoded, std::chrono::milliseconds limit = kSendLimit);
  // The same, leaving the write to the returned writer's pump() (null when the message was not
  // queued), so a fan-out can queue to every notebook before any write starts.
  std::shared_ptr<NotebookWriter> queue(EncodedMsg encoded);
  // Queues a file ("filebegin", chunks of kind 3, "fileend"); commands overtake it between chunks.
  std::error_code sendFile(const std::string& name, std::shared_ptr<const std::string> data,
                           std::function<void(std::error_code)> onFinished = {});
  // The same, reading its bytes from `source` a chunk at a time when its turn comes.
  std::error_code sendFile(const std::string& name, std::unique_ptr<FileSource> source,
                           std::function<void(std::error_code)> onFinished = {});
  // A droppable message, for what the next one replaces (a live picture): written only when the
  // notebook's writer is idle; dropped (false) when it is busy or there is no connection. Binary
  // messages carry their kind byte first.
  bool sendIfIdle(std::string_view message, net::MessageKind kind = net::MessageKind::binary);
  // The same message shared by every notebook it goes to, never copied per notebook.
  bool sendIfIdle(std::shared_ptr<const std::string> message, net::MessageKind kind = net::MessageKind::binary);
  std::shared_ptr<net::WsConnection> currentConn();

 private:
  // The writer of the current connection, made when the connection changed; null when offline.
  std::shared_ptr<NotebookWriter> currentWriter();

  const std::string id_;
  std::mutex mu_;
  AgentState state_;
  std::shared_ptr<NotebookWriter> writer_;  // guarded by mu_; serves state_.conn or an older one
};

using AgentPtr = std::shared_ptr<Agent>;

class Registry {
 public:
  AgentPtr find(const std::string& id) const;
  // The record for id, created with every slot at its defaults when new.
  AgentPtr findOrCreate(const std::string& id);
  // Inserts a record loaded from the known-notebooks file unless the id is already known.
  void insert(AgentPtr agent);
  bool erase(const std::string& id);
  std::size_t size() const;
  // Removes and returns the offline record seen longest ago; null when every record is online.
  AgentPtr removeLongestOffline();
  // Every record, in identifier order.
  std::vector<AgentPtr> all() const;
  // The records of the listed identifiers, in list order (a repeated identifier repeats its
  // record); unknown identifiers are skipped.
  std::vector<AgentPtr> findEach(const std::vector<std::string>& ids) const;

  enum class Removal { removed, missing, kept };
  // Removes id's record unless keep(state), run under the record's lock, says otherwise. The
  // decision is made under the write lock so that no reconnect slips in between check and removal.
  std::pair<Removal, AgentPtr> removeUnless(const std::string& id, const std::function<bool(AgentState&)>& keep);

 private:
  mutable std::shared_mutex mu_;
  std::map<std::string, AgentPtr, std::less<>> agents_;
};

}  // namespace tavelo::professor

template <>
struct std::is_error_code_enum<tavelo::professor::SendError> : std::true_type {};
