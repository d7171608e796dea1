#include "agente/service/local_channel.h"

#include <utility>

#include "agente/service/helper_frames.h"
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
  if (!listen()) return;
  std::stop_callback closeOnStop(stop, [this] { close(); });
  acceptLoop(stop);
}

bool LocalChannel::listen() {
  const std::string address = service_.platform().host.localChannelAddress();
  std::error_code ec;
  {
    std::lock_guard lock(mu_);  // close() must see either no listener or a listening one
    if (closed_) return false;  // closed before it ever listened
    ec = listener_.listen(address);
  }
  if (ec) logging::logf("nao consegui abrir %s: %s (ja ha outro agente rodando?)", address.c_str(), ec.message().c_str());
  return !ec;
}

// Runs until the channel closes: a failed accept or thread start costs that one client only.
void LocalChannel::acceptLoop(std::stop_token stop) {
  std::string lastError;
  while (!stop.stop_requested()) {
    clients_.reap();
    ipc::Socket client;
    if (auto ec = listener_.accept(client)) {
      if (std::lock_guard lock(mu_); closed_) return;
      if (ec.message() != lastError) logging::logf("canal local: accept falhou: %s", ec.message().c_str());
      lastError = ec.message();
      // Out of descriptors, say: a pause lets clients finish before the next try.
      if (!service_.platform().clock.sleepOrStop(stop, std::chrono::milliseconds(100))) return;
      continue;
    }
    lastError.clear();
    if (!takeSlot()) continue;  // the socket closes here: nothing was read from it
    auto conn = std::make_shared<ipc::Conn>(std::move(client), kMaxHelperFrame);
    if (!clients_.start(conn, [this](const std::shared_ptr<ipc::Conn>& c) { handle(c); })) {
      --unproven_;
      if (std::lock_guard lock(mu_); closed_) return;
      logging::logf("canal local: nao consegui atender um cliente");
    }
  }
}

bool LocalChannel::takeSlot() {
  if (unproven_.load() >= kMaxUnproven) {
    if (!floodLogged_.exchange(true)) logging::logf("canal local: conexoes demais sem autenticar; recusando as novas");
    return false;
  }
  ++unproven_;
  floodLogged_ = false;
  return true;
}

void LocalChannel::close() {
  {
    std::lock_guard lock(mu_);
    closed_ = true;
    listener_.close();
  }
  clients_.closeAll();
}

void LocalChannel::handle(const std::shared_ptr<ipc::Conn>& conn) {
  bool slotHeld = true;
  auto releaseSlot = [&] {
    if (std::exchange(slotHeld, false)) --unproven_;
  };
  ipc::Frame first;
  if (!conn->readFirst(first, kFirstFrameLimit)) {
    if (service_.commands().serveLocalRequest(first.kind, *conn)) {
      // served: a one-off request ends here
    } else if (constantTimeEquals(first.payload, service_.secret())) {
      releaseSlot();
      serveHelper(conn);
    }
  }
  releaseSlot();
  conn->shutdown();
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
  bool dropLogged = false;
  std::error_code ec;
  while (!(ec = conn->read(frame))) {
    switch (classifyHelperFrame(frame.kind, frame.payload)) {
      case HelperFrame::json: onHelperJson(frame.payload); break;
      case HelperFrame::binary: service_.wsWrite(net::MessageKind::binary, frame.payload); break;
      case HelperFrame::tooLarge:
      case HelperFrame::unwanted:
        // Once per helper: a student's helper could otherwise fill the log.
        if (!std::exchange(dropLogged, true))
          logging::logf("auxiliar: quadro descartado (tipo %d, %zu bytes)", frame.kind, frame.payload.size());
        break;
    }
  }
  service_.with([&](ServiceState& s) {
    if (s.helper == conn) s.helper.reset();
  });
  logging::logf("auxiliar desconectado: %s", ec.message().c_str());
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
  // The helper runs as the student, who may tell the service anything: as the service, the
  // account whose settings the protections address comes from the session's own token.
  if (service_.isService()) {
    ISessions& sessions = service_.platform().sessions;
    m.Sid = sessions.sessionUserSid(sessions.activeConsoleSession());
  }
  if (!m.Adm && !m.User.empty() && adminByGroup(service_.platform(), m.User)) m.Adm = true;
  service_.with([&](ServiceState& s) {
    s.user = m.User;
    s.sw = m.ScreenW;
    s.sh = m.ScreenH;
    s.sid = m.Sid;
    s.adm = m.Adm;
  });
  service_.commands().helperHello(m);
  if (m.User.empty()) return;
  proto::BlockState state{.user = m.User, .userIsAdmin = m.Adm, .windowsEdition = service_.windowsEdition()};
  service_.commands().fillState(state);
  service_.sendJSON(proto::toStateMsg(state));
}

}  // namespace tavelo::agente
