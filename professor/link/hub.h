#pragma once
// The notebook listener's application side: checks the pairing token, registers a notebook when
// its hello arrives, and routes everything it sends. The hub keeps only what every record carries
// (connection, hello, address, last seen); capabilities register handlers for their messages,
// pushes for a newly connected notebook and clean-ups for one that left.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/ws_server.h"
#include "professor/link/known_machines.h"
#include "professor/link/new_id_limit.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"
#include "proto/binary.h"

namespace tavelo::professor {

// Every message from a notebook is capped by its type on its raw size, before anything reads it;
// a larger one closes the connection. A type or kind registered without a cap gets this one.
inline constexpr std::size_t kTextCap = 64 * 1024;

// Who is on the other end of one connection, as its hello said.
struct LinkInfo {
  std::string host;
  std::string ip;
};

// Runs with the record's data lock held: must not take the registry lock or send to this
// notebook synchronously.
using TextHandler = std::function<void(Agent&, AgentState&, const proto::Msg&, const LinkInfo&)>;
// Runs without any lock held, on the connection's I/O thread: must not block.
using BinaryHandler = std::function<void(Agent&, std::string_view payload, const LinkInfo&)>;
// As a BinaryHandler, for a kind whose payload is kept: it gets the bytes as read, no copy made.
using KeepingBinaryHandler = std::function<void(Agent&, std::string payload, const LinkInfo&)>;
// Runs on a worker, in registration order, once a notebook registered.
using ConnectPush = std::function<void(const AgentPtr&)>;
// Runs with the record's data lock held when the notebook's current connection goes away.
using DisconnectHandler = std::function<void(AgentState&)>;

class AgentHub : public net::WsHandler {
 public:
  AgentHub(std::string token, Registry& registry, KnownMachines& machines, Poster post);

  // Set before the listener starts (the token is read from disk after the hub is made).
  void setToken(std::string token) { token_ = std::move(token); }

  // Several handlers may share a message type; each runs, in registration order. `cap` is the
  // largest whole message the handler accepts; a type shared by several gets the largest cap.
  void onText(const std::string& type, TextHandler handler, std::size_t cap = kTextCap);
  void onBinary(proto::BinKind kind, BinaryHandler handler, std::size_t cap);
  // One per kind; it runs after the kind's other handlers.
  void onBinaryKept(proto::BinKind kind, KeepingBinaryHandler handler, std::size_t cap);
  // The largest message any registration accepts: the listener's read limit.
  std::size_t largestCap() const;
  void onConnect(ConnectPush push);
  void onDisconnect(DisconnectHandler handler);

  std::optional<net::Refusal> check(const net::UpgradeRequest& request) override;
  std::unique_ptr<net::WsSession> open(std::shared_ptr<net::WsConnection> connection) override;

 private:
  class Link;
  template <class Handler>
  struct Route {
    std::size_t cap = kTextCap;
    std::vector<Handler> handlers;
  };
  struct BinaryRoute : Route<BinaryHandler> {
    KeepingBinaryHandler keeper;
  };

  // Nothing when the hello is refused (the connection is then closed).
  AgentPtr registerHello(const std::shared_ptr<net::WsConnection>& conn, const proto::Msg& hello);
  bool makeRoomForNewId(const std::string& ip);
  bool admitNewId(const std::string& id, const std::string& ip);
  void unregister(const AgentPtr& agent, const std::shared_ptr<net::WsConnection>& conn, const LinkInfo& link);
  // False when the message is over its cap and the connection must close.
  bool dispatchText(Agent& agent, std::string_view text, const LinkInfo& link);
  // A text over the common cap (a window list) is parsed on a worker, one at a time per link.
  bool dispatchLargeText(const AgentPtr& agent, std::string& text, const LinkInfo& link,
                         const std::shared_ptr<net::WsConnection>& conn, const std::shared_ptr<std::atomic<bool>>& busy);
  // A kept kind's message is moved out of `message`.
  bool dispatchBinary(Agent& agent, std::string& message, const LinkInfo& link);
  BinaryRoute& binaryRoute(proto::BinKind kind, std::size_t cap);

  std::string token_;
  Registry& registry_;
  KnownMachines& machines_;
  Poster post_;
  // Filled at start-up, before the listener runs; read-only afterwards.
  std::map<std::string, Route<TextHandler>, std::less<>> text_;
  std::map<proto::BinKind, BinaryRoute> binary_;
  std::size_t largestTextCap_ = kTextCap;
  std::vector<ConnectPush> pushes_;
  std::vector<DisconnectHandler> departures_;
  NewIdLimit newIds_;
};

}  // namespace tavelo::professor
