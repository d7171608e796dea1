#include "professor/link/hub.h"

#include "base/log.h"
#include "base/strings.h"
#include "base/url.h"
#include "base/utf8.h"
#include "proto/binary.h"

namespace tavelo::professor {

// One connection: waits for the hello, then hands every message to the hub.
class AgentHub::Link : public net::WsSession {
 public:
  Link(AgentHub& hub, std::shared_ptr<net::WsConnection> conn) : hub_(hub), conn_(std::move(conn)) {
    info_.ip = conn_->remoteIp();
  }

  bool onMessage(std::string_view payload, net::MessageKind kind) override {
    if (agent_) {
      if (kind == net::MessageKind::binary)
        hub_.dispatchBinary(*agent_, payload, info_);
      else
        hub_.dispatchText(*agent_, payload, info_);
      return true;
    }
    if (kind != net::MessageKind::text) return false;
    auto hello = proto::decode(payload);
    if (!hello || hello->T != "hello" || hello->ID.empty()) return false;
    info_.host = hello->Host;
    agent_ = hub_.registerHello(conn_, *hello);
    return true;
  }

  void onClose() override {
    if (agent_) hub_.unregister(agent_, conn_, info_);
  }

 private:
  AgentHub& hub_;
  std::shared_ptr<net::WsConnection> conn_;
  AgentPtr agent_;
  LinkInfo info_;
};

AgentHub::AgentHub(std::string token, Registry& registry, KnownMachines& machines, Poster post)
    : token_(std::move(token)), registry_(registry), machines_(machines), post_(std::move(post)) {
  onText("hb", [](Agent&, AgentState&, const proto::Msg&, const LinkInfo&) {});  // only keeps lastSeen fresh
}

void AgentHub::onText(const std::string& type, TextHandler handler) { text_[type].push_back(std::move(handler)); }
void AgentHub::onBinary(std::uint8_t kind, BinaryHandler handler) { binary_[kind].push_back(std::move(handler)); }
void AgentHub::onConnect(ConnectPush push) { pushes_.push_back(std::move(push)); }
void AgentHub::onDisconnect(DisconnectHandler handler) { departures_.push_back(std::move(handler)); }

std::optional<net::Refusal> AgentHub::check(const net::UpgradeRequest& request) {
  std::string_view target = request.target;
  auto q = target.find('?');
  auto given = q == std::string_view::npos ? std::nullopt : queryParam(target.substr(q + 1), "token");
  if (!given || !constantTimeEquals(*given, token_)) return net::Refusal{403, "token invalido"};
  return std::nullopt;
}

std::unique_ptr<net::WsSession> AgentHub::open(std::shared_ptr<net::WsConnection> connection) {
  return std::make_unique<Link>(*this, std::move(connection));
}

AgentPtr AgentHub::registerHello(const std::shared_ptr<net::WsConnection>& conn, const proto::Msg& hello) {
  AgentPtr agent = registry_.findOrCreate(hello.ID);
  agent->with([&](AgentState& s) {
    if (s.conn && s.conn != conn) s.conn->close();  // a reconnecting notebook replaces its old link
    s.conn = conn;
    s.info = hello;
    s.ip = conn->remoteIp();
    s.lastSeen = Clock::now();
  });
  logging::logf("agente conectado: %s (%s) %s", escapeControls(hello.Host).c_str(), conn->remoteIp().c_str(),
                escapeControls(std::string_view(hello.ID).substr(0, 8)).c_str());
  machines_.saveSoon();
  post_([this, agent] {
    for (const ConnectPush& push : pushes_) push(agent);  // a notebook already gone gets them again when it returns
  });
  return agent;
}

void AgentHub::unregister(const AgentPtr& agent, const std::shared_ptr<net::WsConnection>& conn,
                          const LinkInfo& link) {
  agent->with([&](AgentState& s) {
    if (s.conn != conn) return;  // a newer connection already took over
    s.conn.reset();
    for (const DisconnectHandler& departure : departures_) departure(s);
  });
  logging::logf("agente saiu: %s (%s)", escapeControls(link.host).c_str(), link.ip.c_str());
  machines_.saveSoon();
}

void AgentHub::dispatchText(Agent& agent, std::string_view text, const LinkInfo& link) {
  auto msg = proto::decode(text);
  if (!msg) return;
  auto handlers = text_.find(msg->T);
  agent.with([&](AgentState& s) {
    s.lastSeen = Clock::now();
    if (handlers == text_.end()) return;
    for (const TextHandler& handler : handlers->second) handler(agent, s, *msg, link);
  });
}

void AgentHub::dispatchBinary(Agent& agent, std::string_view message, const LinkInfo& link) {
  if (message.size() < proto::kMinBinaryMessage) return;
  auto handlers = binary_.find(static_cast<std::uint8_t>(message[0]));
  if (handlers == binary_.end()) return;
  for (const BinaryHandler& handler : handlers->second) handler(agent, message.substr(1), link);
}

}  // namespace tavelo::professor
