#include "agente/service/local_channel.h"

#include "agente/service/service.h"
#include "base/log.h"
#include "base/strings.h"

namespace tavelo::agente {

namespace {

// The service asks the group's members, since it does not hold the user's token.
bool adminByGroup(Platform& p, const std::string& user) {
  const std::string group = p.accounts.administratorsGroupName();
  if (group.empty()) return false;
  RunSpec job{"net", {"localgroup", group}};
  job.captureOutput = true;
  RunResult result = p.processes.run(job);
  return result.started && listedInGroup(result.output, user);
}

}  // namespace

bool listedInGroup(const std::string& netOutput, const std::string& user) {
  for (const std::string& raw : split(netOutput, '\n')) {
    std::string_view line = trim(raw);
    auto slash = line.rfind('\\');
    if (slash != std::string_view::npos) line = line.substr(slash + 1);
    if (!line.empty() && iequals(line, user)) return true;
  }
  return false;
}

LocalChannel::~LocalChannel() { close(); }

void LocalChannel::serve(std::stop_token stop) {
  const std::string address = service_.platform().host.localChannelAddress();
  std::error_code ec;
  {
    std::lock_guard lock(clientsMu_);  // close() must see either no listener or a listening one
    if (closed_) return;  // closed before it ever listened
    ec = listener_.listen(address);
  }
  if (ec) {
    logging::logf("nao consegui abrir %s: %s (ja ha outro agente rodando?)", address.c_str(), ec.message().c_str());
    return;
  }
  std::stop_callback closeOnStop(stop, [this] { close(); });
  for (;;) {
    ipc::Socket client;
    if (listener_.accept(client)) return;
    auto conn = std::make_shared<ipc::Conn>(std::move(client));
    std::lock_guard lock(clientsMu_);
    if (closed_) return conn->shutdown();
    std::erase_if(open_, [](const auto& w) { return w.expired(); });
    open_.push_back(conn);
    clients_.emplace_back([this, conn] { handle(conn); });
  }
}

void LocalChannel::close() {
  std::vector<std::jthread> clients;
  {
    std::lock_guard lock(clientsMu_);
    if (closed_ && clients_.empty()) return;
    closed_ = true;
    listener_.close();
    for (auto& weak : open_)
      if (auto conn = weak.lock()) conn->shutdown();
    clients.swap(clients_);
  }
  clients.clear();  // joins outside the lock
}

void LocalChannel::handle(const std::shared_ptr<ipc::Conn>& conn) {
  ipc::Frame first;
  if (conn->readFirst(first, kFirstFrameLimit)) return conn->shutdown();
  if (service_.commands().serveLocalRequest(first.kind, *conn)) return conn->shutdown();
  if (!constantTimeEquals(first.payload, service_.secret())) return conn->shutdown();
  serveHelper(conn);
}

void LocalChannel::serveHelper(const std::shared_ptr<ipc::Conn>& conn) {
  auto [previous, connected] = service_.with([&](ServiceState& s) {
    auto old = s.helper;
    s.helper = conn;
    return std::tuple{old, s.connected};
  });
  if (previous) previous->shutdown();  // a newer helper replaces the older one
  logging::logf("auxiliar conectado");
  (void)conn->write(ipc::Kind::json, proto::encode(consoleLinkState(connected)), kHelperWriteLimit);
  service_.commands().helperConnected(*conn);

  ipc::Frame frame;
  while (!conn->read(frame)) {
    if (frame.kind == static_cast<char>(ipc::Kind::binary))
      service_.wsWrite(net::MessageKind::binary, frame.payload);
    else if (frame.kind == static_cast<char>(ipc::Kind::json))
      onHelperJson(frame.payload);
  }
  service_.with([&](ServiceState& s) {
    if (s.helper == conn) s.helper.reset();
  });
  logging::logf("auxiliar desconectado");
  conn->shutdown();
}

void LocalChannel::onHelperJson(const std::string& payload) {
  auto msg = proto::decode(payload);
  if (!msg) return;
  if (msg->T == "hello") return onHelperHello(*msg);
  if (auto state = proto::readStateMsg(*msg); state && !state->user.empty())
    service_.with([&](ServiceState& s) { s.user = state->user; });
  if (service_.commands().consumeFromHelper(*msg)) return;
  service_.wsWrite(net::MessageKind::text, payload);
}

void LocalChannel::onHelperHello(proto::Msg m) {
  if (!m.Adm && !m.User.empty() && adminByGroup(service_.platform(), m.User)) m.Adm = true;
  service_.with([&](ServiceState& s) {
    s.user = m.User;
    s.sw = m.ScreenW;
    s.sh = m.ScreenH;
    s.sid = m.Sid;
    s.adm = m.Adm;
  });
  if (m.User.empty()) return;
  proto::BlockState state{.user = m.User, .userIsAdmin = m.Adm, .windowsEdition = service_.windowsEdition()};
  service_.commands().fillState(state);
  service_.sendJSON(proto::toStateMsg(state));
}

}  // namespace tavelo::agente
