#include "agente/service/local_channel.h"

#include <utility>

#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/sessions.h"
#include "agente/service/helper_frames.h"
#include "agente/service/service.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "proto/session_report.h"

namespace tavelo::agente {

LocalChannel::LocalChannel(Service& service) : service_(service) {}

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
    auto conn = std::make_shared<ipc::Conn>(std::move(client), kMaxHelperFrame);
    admit(conn);
    if (!clients_.start(conn, [this](const std::shared_ptr<ipc::Conn>& c) { handle(c); })) {
      unproven_.leave(conn);
      if (std::lock_guard lock(mu_); closed_) return;
      logging::logf("canal local: nao consegui atender um cliente");
    }
  }
}

// One line per storm: the next one is logged once the waiting clients have drained below the limit.
void LocalChannel::admit(const std::shared_ptr<ipc::Conn>& conn) {
  if (unproven_.admit(conn)) {
    if (!floodLogged_.exchange(true)) logging::logf("canal local: conexoes demais sem autenticar; fechando as mais antigas");
  } else if (unproven_.waiting() < kMaxUnproven) {
    floodLogged_ = false;
  }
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
  ipc::Frame first;
  const bool read = !conn->readFirst(first, kFirstFrameLimit);
  // A one-off request keeps its place among the waiting while it is served, so a flood of them
  // stays bounded; a client with the secret leaves at once and no flood can close it any more.
  if (!read || !service_.commands().serveLocalRequest(first.kind, *conn)) {
    unproven_.leave(conn);
    if (read && constantTimeEquals(first.payload, service_.secret())) serveHelper(conn);
  }
  unproven_.leave(conn);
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
  HelperHellos hellos;
  std::error_code ec;
  while (!(ec = conn->read(frame))) {
    switch (classifyHelperFrame(frame.kind, frame.payload)) {
      case HelperFrame::json: onHelperJson(frame.payload, hellos); break;
      case HelperFrame::binary: service_.wsWrite(net::MessageKind::binary, frame.payload); break;
      case HelperFrame::tooLarge:
      case HelperFrame::unwanted:
        // Once per helper: a student's helper could otherwise fill the log.
        if (!std::exchange(dropLogged, true))
          logging::logf("auxiliar: quadro descartado (tipo %d, %zu bytes)", static_cast<int>(frame.kind), frame.payload.size());
        break;
    }
  }
  service_.with([&](ServiceState& s) {
    if (s.helper == conn) s.helper.reset();
  });
  logging::logf("auxiliar desconectado: %s", ec.message().c_str());
}

void LocalChannel::onHelperJson(const std::string& payload, HelperHellos& hellos) {
  auto msg = proto::decode(payload);
  if (!msg) return;
  if (msg->T == "hello") {
    // One per connection: each costs the service a token lookup and the features their start.
    if (!std::exchange(hellos.taken, true)) return onHelperHello(*msg);
    if (!std::exchange(hellos.repeatLogged, true)) logging::logf("auxiliar: hello repetido descartado");
    return;
  }
  const bool rewritten = vouchForReportUser(*msg);
  if (service_.commands().consumeFromHelper(*msg)) return;
  service_.wsWrite(net::MessageKind::text, rewritten ? proto::encode(*msg) : payload);
}

// A state report names the user the service knows from the token, whatever the helper wrote; a
// test-mode agent, which knows no token, passes the helper's word on.
bool LocalChannel::vouchForReportUser(proto::Msg& msg) {
  auto report = proto::readSessionReport(msg);
  if (!report) return false;
  return service_.with([&](ServiceState& s) {
    if (!s.userFromToken) {
      if (!report->user.empty()) s.user = report->user;
      return false;
    }
    msg.User = s.user;
    msg.Adm = s.adm;
    return true;
  });
}

void LocalChannel::onHelperHello(proto::Msg m) {
  // The helper runs as the student, who may tell the service anything: the user, their rights
  // and the SID the protections address come from the session's own token.
  const std::optional<SessionUser> trusted = service_.sessionUsers().current();
  if (trusted) {
    if (!m.Sid.empty() && m.Sid != trusted->sid)
      logging::logf("auxiliar: SID do auxiliar (%s) nao confere com o da sessao; vale o da sessao", escapeForLog(m.Sid, 80).c_str());
    if (!m.User.empty() && m.User != trusted->name)
      logging::logf("auxiliar: usuario do auxiliar (%s) nao confere com o da sessao (%s)", escapeForLog(m.User, 80).c_str(),
                    escapeForLog(trusted->name, 80).c_str());
    m.User = trusted->name;
    m.Adm = trusted->admin;
    m.Sid = trusted->sid;
  } else {
    m.Sid.clear();  // no SID is ever taken from the helper
    if (service_.isService()) {
      m.User.clear();  // the service always knows the token: nobody is logged on
      m.Adm = false;
    }
  }
  service_.with([&](ServiceState& s) {
    s.user = m.User;
    s.sw = m.ScreenW;
    s.sh = m.ScreenH;
    s.sid = m.Sid;
    s.adm = m.Adm;
    s.userFromToken = trusted.has_value();
  });
  service_.commands().helperHello(m);
  if (m.User.empty()) return;
  service_.sendSessionReport(m.User, m.Adm);
}

}  // namespace tavelo::agente
