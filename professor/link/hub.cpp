#include "professor/link/hub.h"

#include <algorithm>

#include "base/log.h"
#include "base/strings.h"
#include "base/url.h"
#include "base/utf8.h"
#include "professor/link/hello_fields.h"
#include "proto/binary.h"

namespace tavelo::professor {

namespace {

constexpr std::size_t kLoggedTypeCap = 32;
constexpr std::string_view kHelloType = "hello";

// Logs why a message closes its connection; returns false for the caller to pass on.
// `size` is the message's whole size, or with `cut` the part read before the listener stopped.
bool refuseOversized(const LinkInfo& link, std::string_view what, std::size_t size, bool cut = false) {
  logging::logf("mensagem grande demais de %s (%s): %s com %s%zu bytes, conexao fechada", escapeForLog(link.host).c_str(),
                link.ip.c_str(), escapeForLog(what, kLoggedTypeCap).c_str(), cut ? "mais de " : "", size);
  return false;
}

bool refuseHello(const LinkInfo& link, const char* why) {
  logging::logf("hello recusado de %s: %s", link.ip.c_str(), why);
  return false;
}

}  // namespace

// One connection: waits for the hello, then hands every message to the hub.
class AgentHub::Link : public net::WsSession {
 public:
  Link(AgentHub& hub, std::shared_ptr<net::WsConnection> conn) : hub_(hub), conn_(std::move(conn)) {
    info_.ip = conn_->remoteIp();
  }

  bool onMessage(std::string& payload, net::MessageKind kind) override {
    if (agent_) {
      if (kind == net::MessageKind::binary) return hub_.dispatchBinary(*agent_, payload, info_);
      if (payload.size() > kTextCap) return hub_.dispatchLargeText(agent_, payload, info_, conn_, largeBusy_);
      return hub_.dispatchText(*agent_, payload, info_);
    }
    if (kind != net::MessageKind::text) return false;
    if (payload.size() > kTextCap) return refuseOversized(info_, kHelloType, payload.size());
    auto hello = proto::decode(payload);
    if (!hello || hello->T != kHelloType) return false;
    if (!isAgentId(hello->ID)) return refuseHello(info_, "identificador invalido");
    proto::Msg bounded = boundedHello(*hello);
    info_.host = bounded.Host;
    agent_ = hub_.registerHello(conn_, bounded);
    return agent_ != nullptr;
  }

  void onOversized(std::size_t sizeSoFar, net::MessageKind kind) override {
    (void)refuseOversized(info_, kind == net::MessageKind::text ? "texto" : "binario", sizeSoFar, true);
  }

  void onClose() override {
    if (agent_) hub_.unregister(agent_, conn_, info_);
  }

 private:
  AgentHub& hub_;
  std::shared_ptr<net::WsConnection> conn_;
  AgentPtr agent_;
  LinkInfo info_;
  std::shared_ptr<std::atomic<bool>> largeBusy_ = std::make_shared<std::atomic<bool>>(false);
};

AgentHub::AgentHub(std::string token, Registry& registry, KnownMachines& machines, Poster post)
    : token_(std::move(token)), registry_(registry), machines_(machines), post_(std::move(post)) {
  text_["hb"];  // a type without handlers: it only keeps lastSeen fresh
}

void AgentHub::onText(const std::string& type, TextHandler handler, std::size_t cap) {
  Route<TextHandler>& route = text_[type];
  route.cap = std::max(route.cap, cap);
  route.handlers.push_back(std::move(handler));
  largestTextCap_ = std::max(largestTextCap_, cap);
}

AgentHub::BinaryRoute& AgentHub::binaryRoute(proto::BinKind kind, std::size_t cap) {
  const bool fresh = !binary_.contains(kind);
  BinaryRoute& route = binary_[kind];
  route.cap = fresh ? cap : std::max(route.cap, cap);
  return route;
}

void AgentHub::onBinary(proto::BinKind kind, BinaryHandler handler, std::size_t cap) {
  binaryRoute(kind, cap).handlers.push_back(std::move(handler));
}

void AgentHub::onBinaryKept(proto::BinKind kind, KeepingBinaryHandler handler, std::size_t cap) {
  binaryRoute(kind, cap).keeper = std::move(handler);
}
std::size_t AgentHub::largestCap() const {
  std::size_t largest = largestTextCap_;
  for (const auto& [kind, route] : binary_) largest = std::max(largest, route.cap);
  return largest;
}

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

bool AgentHub::admitNewId(const std::string& id, const std::string& ip) {
  if (registry_.find(id)) return true;
  const NewIdLimit::Verdict verdict = newIds_.admit(ip, NewIdLimit::SteadyClock::now());
  if (verdict.firstRefusal) logging::logf("hello recusado de %s: identificadores novos demais (outros recusados sem aviso por um minuto)", ip.c_str());
  return verdict.admitted && makeRoomForNewId(ip);
}

bool AgentHub::makeRoomForNewId(const std::string& ip) {
  if (registry_.size() < kKnownNotebooksLimit) return true;
  AgentPtr forgotten = registry_.removeLongestOffline();
  if (!forgotten) {
    logging::logf("hello recusado de %s: %zu notebooks conhecidos, todos online", ip.c_str(), kKnownNotebooksLimit);
    return false;
  }
  logging::logf("notebook %s esquecido para dar lugar a um novo (limite de %zu conhecidos)",
                forgotten->id().substr(0, 8).c_str(), kKnownNotebooksLimit);
  return true;
}

AgentPtr AgentHub::registerHello(const std::shared_ptr<net::WsConnection>& conn, const proto::Msg& hello) {
  const std::string& ip = conn->remoteIp();
  if (!admitNewId(hello.ID, ip)) return nullptr;
  AgentPtr agent = registry_.findOrCreate(hello.ID);
  std::string takenFrom;  // the address of an online link this hello replaces, when another
  agent->with([&](AgentState& s) {
    if (s.conn && s.conn != conn) {
      s.conn->close();  // a reconnecting notebook replaces its old link
      if (s.ip != ip) takenFrom = s.ip;
    }
    s.conn = conn;
    s.info = hello;
    s.ip = ip;
    s.lastSeen = Clock::now();
  });
  const std::string idPart = hello.ID.substr(0, 8);
  if (!takenFrom.empty())
    logging::logf("identificador %s em uso por %s tomado por %s", idPart.c_str(), takenFrom.c_str(), ip.c_str());
  logging::logf("agente conectado: %s (%s) %s", escapeForLog(hello.Host).c_str(), ip.c_str(), idPart.c_str());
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
  logging::logf("agente saiu: %s (%s)", escapeForLog(link.host).c_str(), link.ip.c_str());
  machines_.saveSoon();
}

// Texts up to the common cap are parsed on the connection's I/O thread (a fraction of a
// millisecond), which keeps a notebook's messages in order without a queue per notebook.
bool AgentHub::dispatchText(Agent& agent, std::string_view text, const LinkInfo& link) {
  if (text.size() > largestTextCap_) return refuseOversized(link, "texto", text.size());
  auto msg = proto::decode(text);
  if (!msg) return true;
  auto route = text_.find(msg->T);
  const std::size_t cap = route == text_.end() ? kTextCap : route->second.cap;
  if (text.size() > cap) return refuseOversized(link, msg->T, text.size());
  if (route == text_.end() || route->second.handlers.empty()) {
    // Only the time of the last message changes, which the card writes on every request.
    agent.withLiveChange([](AgentState& s) { s.lastSeen = Clock::now(); });
    return true;
  }
  agent.with([&](AgentState& s) {
    s.lastSeen = Clock::now();
    for (const TextHandler& handler : route->second.handlers) handler(agent, s, *msg, link);
  });
  return true;
}

// A larger text (only a type registered with a larger cap may be one) would hold an I/O thread for
// several milliseconds, so a worker parses it, taking over the read buffer itself. One at a time
// per link bounds what a flood costs: one buffer and one worker; another arriving meanwhile is
// dropped (a window list is a snapshot the next report replaces). It may so be handled after
// smaller messages sent later.
bool AgentHub::dispatchLargeText(const AgentPtr& agent, std::string& text, const LinkInfo& link,
                                 const std::shared_ptr<net::WsConnection>& conn,
                                 const std::shared_ptr<std::atomic<bool>>& busy) {
  if (text.size() > largestTextCap_) return refuseOversized(link, "texto", text.size());
  if (busy->exchange(true)) return true;
  post_([this, agent, taken = std::move(text), link, conn, busy] {
    if (!dispatchText(*agent, taken, link)) conn->close();
    busy->store(false);
  });
  return true;
}

bool AgentHub::dispatchBinary(Agent& agent, std::string& message, const LinkInfo& link) {
  if (message.empty()) return true;
  const auto kind = static_cast<proto::BinKind>(message[0]);
  auto found = binary_.find(kind);
  const std::size_t cap = found == binary_.end() ? kTextCap : found->second.cap;
  if (message.size() > cap) return refuseOversized(link, "binario " + std::to_string(static_cast<int>(kind)), message.size());
  if (message.size() < proto::kMinBinaryMessage || found == binary_.end()) return true;
  const BinaryRoute& route = found->second;
  for (const BinaryHandler& handler : route.handlers) handler(agent, std::string_view(message).substr(1), link);
  if (route.keeper) {
    message.erase(0, 1);  // moves the bytes down in place; the buffer itself is kept
    route.keeper(agent, std::move(message), link);
  }
  return true;
}

}  // namespace tavelo::professor
