#pragma once
// The console's record of every notebook it knows, and the operations that talk to one: each
// notebook has its own writer, so nobody waits on another notebook's socket.
#include <array>
#include <atomic>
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
#include <type_traits>
#include <utility>
#include <vector>

#include "base/revision.h"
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

// A number no record's state had before: taken by every change of a record (see Agent::with).
std::uint64_t nextRevision();

// What readers that take no record lock (the panel's list, on every request) use of a record: its
// revision and a few numbers read out of its state after every change, under its lock (the time
// of its last message, of its last frame). The registry keeps every record's stamp together, so
// reading all of them touches a few pages instead of every record's.
inline constexpr std::size_t kStampValues = 3;
struct StateStamp {
  std::atomic<std::uint64_t> revision{0};
  std::array<std::atomic<std::int64_t>, kStampValues> values{};
};
using StampValue = std::function<std::int64_t(const AgentState&)>;

class Agent {
 public:
  explicit Agent(std::string id) : id_(std::move(id)), revision_(nextRevision()) {}
  const std::string& id() const { return id_; }

  // Runs fn with the record's data lock held. Never send or wait inside. A function that takes
  // the state to change it (AgentState&, not const) gives the record a new revision, so the panel
  // writes the notebook's card anew; one that only reads takes `const AgentState&`.
  template <class F>
  auto with(F&& fn) {
    std::lock_guard lock(mu_);
    if constexpr (std::is_invocable_v<F&, const AgentState&>) {
      return fn(std::as_const(state_));
    } else {
      revision_ = nextRevision();
      const Publish publish{*this};
      return fn(state_);
    }
  }
  // The same for a change that the card shows only in its live fields, those written on every
  // request from the stamp (the last message's time, the frame's age; see CardFields::addLive):
  // the revision stays, and with it the card's kept part.
  template <class F>
  auto withLiveChange(F&& fn) {
    std::lock_guard lock(mu_);
    const Publish publish{*this};
    return fn(state_);
  }
  // Reads the state with its revision: fn(const AgentState&, revision). What is derived from a
  // state holds as long as the record's revision is the one it was derived at.
  template <class F>
  auto withRevision(F&& fn) {
    std::lock_guard lock(mu_);
    return fn(std::as_const(state_), revision_);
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
  friend class Registry;
  // Copies the revision and the stamp's values out of the state, at the end of every change.
  struct Publish {
    Agent& agent;
    ~Publish() { agent.publish(); }
  };
  void publish();
  // The registry's, while the record is in it (changed under the registry's lock and mu_).
  void setStamp(StateStamp* stamp, const std::vector<StampValue>* values);

  // The writer of the current connection, made when the connection changed; null when offline.
  std::shared_ptr<NotebookWriter> currentWriter();

  const std::string id_;
  std::mutex mu_;
  AgentState state_;
  std::uint64_t revision_;                             // guarded by mu_
  StateStamp* stamp_ = nullptr;                        // guarded by mu_; none outside a registry
  const std::vector<StampValue>* stampValues_ = nullptr;
  std::shared_ptr<NotebookWriter> writer_;  // guarded by mu_; serves state_.conn or an older one
};

using AgentPtr = std::shared_ptr<Agent>;

class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  ~Registry();

  // At start-up, before any record exists: a number every record's stamp carries, read from its
  // state after every change; returns its place in StateStamp::values.
  std::size_t addStampValue(StampValue value);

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
  // The same with each record's stamp, which stays its own while the membership stays.
  struct Stamped {
    AgentPtr agent;
    const StateStamp* stamp;
  };
  std::vector<Stamped> allStamped() const;
  // Moves whenever a record comes into the registry or leaves it (see base/revision.h).
  std::uint64_t membership() const { return membership_.current(); }
  // The records of the listed identifiers, in list order (a repeated identifier repeats its
  // record); unknown identifiers are skipped.
  std::vector<AgentPtr> findEach(const std::vector<std::string>& ids) const;

  enum class Removal { removed, missing, kept };
  // Removes id's record unless keep(state), run under the record's lock, says otherwise. The
  // decision is made under the write lock so that no reconnect slips in between check and removal.
  std::pair<Removal, AgentPtr> removeUnless(const std::string& id, const std::function<bool(AgentState&)>& keep);

 private:
  // Under the unique lock: a record that comes in gets a stamp, one that leaves gives it back.
  void admit(Agent& agent);
  void release(Agent& agent);

  mutable std::shared_mutex mu_;
  std::map<std::string, AgentPtr, std::less<>> agents_;
  std::vector<StampValue> stampValues_;  // filled at start-up
  // The stamps, in blocks that never move, and those of records that left, for the next to come.
  std::vector<std::unique_ptr<StateStamp[]>> stampBlocks_;
  std::size_t stampsUsed_ = 0;  // in the last block
  std::vector<StateStamp*> freeStamps_;
  Revision membership_;
};

}  // namespace tavelo::professor

template <>
struct std::is_error_code_enum<tavelo::professor::SendError> : std::true_type {};
