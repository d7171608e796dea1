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

#include "base/write_gate.h"
#include "net/ws_server.h"
#include "professor/link/feature_slots.h"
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

// Write limits of the notebook channel.
inline constexpr std::chrono::milliseconds kSendLimit{8000};
inline constexpr std::chrono::milliseconds kFileMessageLimit{30000};
inline constexpr std::chrono::milliseconds kShareFrameLimit{3000};

const std::error_category& sendCategory();
enum class SendError { offline = 1, busy = 2 };
std::error_code make_error_code(SendError e);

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

  // One text message, waiting its turn on the connection (8 s limit each for the wait and the
  // write). SendError::offline when there is no connection.
  std::error_code send(const proto::Msg& msg);
  // "filebegin", the data in chunks of kind 3, "fileend", with nothing else in between.
  std::error_code sendFile(const std::string& name, std::string_view data);
  // A complete kind 5 message; dropped (false) when the connection is busy or absent.
  bool sendShareFrame(std::string_view message);
  std::shared_ptr<net::WsConnection> currentConn();

 private:
  const std::string id_;
  std::mutex mu_;
  AgentState state_;
  WriteGate wmu_;  // never waited for while holding mu_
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
