#include "agente/session/helper.h"

#include "agente/platform/accounts.h"
#include "agente/platform/platform.h"
#include "agente/platform/screen.h"
#include "base/log.h"

namespace tavelo::agente {

namespace {

template <class Key, class Handlers, class... Args>
void runAll(const Handlers& handlers, const Key& key, Args&&... args) {
  auto [first, last] = handlers.equal_range(key);
  for (auto it = first; it != last; ++it) it->second(args...);
}

}  // namespace

std::string userWithoutDomain(const std::string& account) {
  auto slash = account.rfind('\\');
  return slash == std::string::npos ? account : account.substr(slash + 1);
}

Helper::Helper(Platform& platform, std::shared_ptr<ipc::Conn> channel)
    : p_(platform), channel_(std::move(channel)), screen_(p_.screen.primaryMonitor()) {
  onMessage("conn", [this](const proto::Msg& m) { serviceConnected_ = m.B; });
  onMessage("cmd", [this](const proto::Msg& m) { runAll(commands_, m.C, m); });
}

std::error_code Helper::sendJSON(const proto::Msg& msg) { return channel_->write(ipc::Kind::json, proto::encode(msg)); }

std::error_code Helper::sendBinary(proto::BinKind kind, std::string_view data) {
  std::string payload(1, static_cast<char>(kind));
  payload.append(data);
  return channel_->write(ipc::Kind::binary, payload);
}

void Helper::handle(const proto::Msg& msg) { runAll(messages_, msg.T, msg); }

void Helper::handleFrame(const ipc::Frame& frame) {
  if (frame.kind == ipc::Kind::binary) {
    if (frame.payload.size() < 2) return;
    runAll(binary_, static_cast<proto::BinKind>(frame.payload[0]), std::string_view(frame.payload).substr(1));
  } else if (frame.kind == ipc::Kind::json) {
    if (auto msg = proto::decode(frame.payload)) handle(*msg);
  }
}

void Helper::sendHello() {
  const std::string user = userWithoutDomain(p_.accounts.currentAccount());
  proto::Msg hello;
  hello.T = "hello";
  hello.User = user;
  hello.Sid = p_.accounts.currentUserSid();
  hello.Adm = p_.accounts.isAdminAccount();
  hello.ScreenW = screen_.width();
  hello.ScreenH = screen_.height();
  (void)sendJSON(hello);
  logging::logf("auxiliar conectado ao servico (usuario %s)", user.c_str());
}

void Helper::run() {
  sendHello();
  for (const auto& hook : started_) hook();
  ipc::Frame frame;
  while (!channel_->read(frame)) handleFrame(frame);
}

}  // namespace tavelo::agente
