#include "bench/sim_notebook.h"

#include <cstdio>

#include "proto/msg.h"
#include "proto/version.h"

namespace tavelo::bench {

namespace {

constexpr std::chrono::milliseconds kHandshakeLimit{10000};
constexpr std::chrono::milliseconds kWriteLimit{8000};  // the agent's own limit for hello and heartbeats
constexpr std::size_t kReadCap = 1u << 20;

}  // namespace

std::string heartbeatText() {
  proto::Msg hb;
  hb.T = "hb";
  return proto::encode(hb);
}

proto::Msg helloOf(const std::string& id, const std::string& host, const std::string& phase) {
  proto::Msg hello;
  hello.T = "hello";
  hello.ID = id;
  hello.Host = host;
  hello.User = phase;
  hello.Macs = {"02:00:5e:10:00:01"};
  hello.Ver = std::string(proto::kAgentVersion);
  hello.Via = "Ethernet";
  hello.Ed = "Windows 11 Education";
  hello.ScreenW = 1920;
  hello.ScreenH = 1080;
  return hello;
}

std::string notebookId(std::uint32_t index) {
  char id[33];
  std::snprintf(id, sizeof id, "be4c%028x", index);
  return id;
}

std::string hostName(std::uint32_t index) {
  char host[32];
  std::snprintf(host, sizeof host, "SALA-PC%04u", index + 1);
  return host;
}

SimNotebook::SimNotebook(std::uint32_t index, bool live)
    : index_(index), live_(live), id_(notebookId(index)), host_(hostName(index)) {}

bool SimNotebook::connected() const {
  std::lock_guard lock(mu_);
  return conn_ != nullptr;
}

std::string sourceAddress(std::uint32_t index) {
  return "127.16." + std::to_string(index / 250 % 256) + "." + std::to_string(index % 250 + 1);
}

std::shared_ptr<net::WsClientConnection> dialNotebook(net::Runtime& runtime, const Target& target, std::uint32_t index,
                                                      const std::string& phase) {
  net::WsClientOptions options;
  options.host = "127.0.0.1";
  if (!target.oneAddress) options.localAddress = sourceAddress(index);
  options.port = target.port;
  options.target = "/agent?token=" + target.token;
  options.handshakeLimit = kHandshakeLimit;
  options.maxMessage = kReadCap;
  net::DialResult dialed = net::dial(runtime, options);
  if (!dialed.connection) return nullptr;
  if (dialed.connection->write(proto::encode(helloOf(notebookId(index), hostName(index), phase)), net::MessageKind::text, kWriteLimit)) {
    dialed.connection->close();
    return nullptr;
  }
  return std::move(dialed.connection);
}

bool SimNotebook::connect(net::Runtime& runtime, const Target& target, const std::string& phase) {
  auto conn = dialNotebook(runtime, target, index_, phase);
  if (!conn) return false;
  std::lock_guard lock(mu_);
  conn_ = std::move(conn);
  return true;
}

std::shared_ptr<net::WsClientConnection> SimNotebook::take() {
  std::lock_guard lock(mu_);
  return std::move(conn_);
}

SendOutcome SimNotebook::send(std::string_view message, net::MessageKind kind) {
  std::shared_ptr<net::WsClientConnection> conn;
  {
    std::lock_guard lock(mu_);
    conn = conn_;
  }
  if (!conn) return SendOutcome::offline;
  if (!conn->write(message, kind, kWriteLimit)) return SendOutcome::sent;
  {
    std::lock_guard lock(mu_);
    if (conn_ != conn) return SendOutcome::closedOnPurpose;
    conn_.reset();
  }
  conn->close();
  return SendOutcome::dropped;
}

void SimNotebook::drop() {
  if (auto conn = take()) conn->close();
}

}  // namespace tavelo::bench
