#pragma once
// The agent listener's application side: checks the pairing token, registers a notebook when
// its hello arrives, and routes everything it sends. Capabilities that own a message type
// register a handler for it; the hub itself keeps the state every record carries.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/ws_server.h"
#include "professor/agents.h"
#include "professor/background.h"
#include "professor/maquinas.h"

namespace tavelo::professor {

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
// Runs on a worker after the capture mode was sent to a newly registered notebook.
using ConnectPush = std::function<void(const AgentPtr&)>;

class AgentHub : public net::WsHandler {
 public:
  AgentHub(std::string token, Registry& registry, KnownMachines& machines, Poster post);

  void onText(const std::string& type, TextHandler handler);
  void onBinary(std::uint8_t kind, BinaryHandler handler);
  void onConnect(ConnectPush push);

  std::optional<net::Refusal> check(const net::UpgradeRequest& request) override;
  std::unique_ptr<net::WsSession> open(std::shared_ptr<net::WsConnection> connection) override;

 private:
  class Link;
  void registerBuiltins();
  AgentPtr registerHello(const std::shared_ptr<net::WsConnection>& conn, const proto::Msg& hello);
  void unregister(const AgentPtr& agent, const std::shared_ptr<net::WsConnection>& conn, const LinkInfo& link);
  void dispatchText(Agent& agent, std::string_view text, const LinkInfo& link);
  void dispatchBinary(Agent& agent, std::string_view message, const LinkInfo& link);

  const std::string token_;
  Registry& registry_;
  KnownMachines& machines_;
  Poster post_;
  // Filled at start-up, before the listener runs; read-only afterwards.
  std::map<std::string, TextHandler, std::less<>> text_;
  std::map<std::uint8_t, BinaryHandler> binary_;
  std::vector<ConnectPush> pushes_;
};

}  // namespace tavelo::professor
