// The console connection: the reconnecting loop, the life of one connection, and what becomes of
// each message read from it.
#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/net.h"
#include "agente/service/console_search.h"
#include "agente/service/identity.h"
#include "agente/service/reconnect.h"
#include "agente/service/service.h"
#include "base/crypto.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/url.h"
#include "proto/version.h"

namespace tavelo::agente {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kProbeLimit{700};    // TCP connect and TLS handshake together
constexpr std::chrono::milliseconds kConnectLimit{6000};  // the console connection's TCP connect

// Accepts only the certificate whose fingerprint the configuration pins.
std::optional<std::string> pinCheck(const std::string& fingerprint, std::string_view der) {
  if (der.empty()) return "sem certificado";
  if (hexEncode(crypto::sha256(der)) != fingerprint) return "certificado do professor nao confere com o fixado em agente.cfg";
  return std::nullopt;
}

bool splitServer(const std::string& server, std::string& host, std::uint16_t& port) {
  std::string portText;
  if (!splitHostPort(server, host, portText)) return false;
  auto n = parseInt(portText);
  if (!n || *n <= 0 || *n > 65535) return false;
  port = static_cast<std::uint16_t>(*n);
  return true;
}

}  // namespace

void Service::wsLoop(std::stop_token stop) {
  ReconnectSchedule schedule;
  while (!stop.stop_requested()) {
    const auto started = SteadyClock::now();
    const SessionEnd end = session(stop);
    logging::logf("desconectado do professor: %s", end.error.c_str());
    if (end.connected) schedule.connected();
    const auto lasted = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - started);
    if (schedule.sessionEnded(lasted, SteadyClock::now())) {
      const std::string found = searchForConsole(stop);
      if (!found.empty() && found != cfg_.server) {
        logging::logf("professor encontrado em %s (antes: %s)", found.c_str(), cfg_.server.c_str());
        cfg_.server = found;
        addresses_.saveLastServer(addresses_.cfgOrig(), found);
        schedule.found();
      }
    }
    if (!p_.clock.sleepOrStop(stop, schedule.nextWait())) return;
  }
}

bool Service::probeConsole(const std::string& address) {
  net::WsClientOptions options;
  if (!splitServer(address, options.host, options.port) || !p_.net.mayConnect(options.host)) return false;
  options.handshakeLimit = kProbeLimit;
  options.tlsOnly = true;
  options.checkPeer = [fp = cfg_.fingerprint](std::string_view der) { return pinCheck(fp, der); };
  const net::DialResult probed = net::dial(runtime_, options);
  return !probed.error;
}

std::string Service::searchForConsole(std::stop_token stop) {
  SearchInputs in{cfg_.server, addresses_.cfgOrig(), cfg_.host, addresses_.lastLines(), addresses_.extraList(),
                  p_.net.adapters().value_or(std::vector<Adapter>{})};
  SearchTools tools{[this](const std::string& name) { return p_.net.resolveIpv4(name); },
                    [this](const std::string& address) { return probeConsole(address); }};
  return discover(in, tools, stop);
}

proto::Msg Service::buildHello() {
  proto::Msg hello;
  hello.T = "hello";
  hello.Ver = std::string(proto::kAgentVersion);
  hello.ID = id_;
  hello.Host = p_.host.computerName();
  hello.Macs = macs(p_.net.adapters().value_or(std::vector<Adapter>{}));
  hello.Ed = windowsEdition();
  with([&](ServiceState& s) {
    hello.User = s.user;
    hello.Adm = s.adm;
    hello.ScreenW = s.sw;
    hello.ScreenH = s.sh;
  });
  return hello;
}

std::error_code Service::wsJSON(net::WsClientConnection& conn, const proto::Msg& msg) {
  std::lock_guard lock(wsMu_);
  return conn.write(proto::encode(msg), net::MessageKind::text, kJsonWriteLimit);
}

void Service::setConsole(std::shared_ptr<net::WsClientConnection> conn) {
  std::lock_guard lock(wsMu_);
  ws_ = std::move(conn);
}

void Service::heartbeat(std::stop_token stop, std::shared_ptr<net::WsClientConnection> conn) {
  proto::Msg hb;
  hb.T = "hb";
  while (p_.clock.sleepOrStop(stop, kHeartbeat))
    if (wsJSON(*conn, hb)) return;
}

// The console's address as an IP the agent may connect to: a name is resolved through the
// platform; empty when there is none.
std::string Service::consoleIp(const std::string& host) {
  const bool literal = prefixOf(host) || host.find(':') != std::string::npos;  // IPv4 or IPv6
  if (literal) return p_.net.mayConnect(host) ? host : std::string();
  for (const std::string& ip : p_.net.resolveIpv4(host))
    if (p_.net.mayConnect(ip)) return ip;
  return {};
}

Service::SessionEnd Service::session(std::stop_token stop) {
  net::WsClientOptions options;
  if (!splitServer(cfg_.server, options.host, options.port)) return {"endereco invalido: " + cfg_.server, false};
  const std::string configuredHost = options.host;
  options.host = consoleIp(configuredHost);
  if (options.host.empty()) return {"endereco do professor nao encontrado ou fora do alcance: " + cfg_.server, false};
  options.target = "/agent?token=" + escapeQueryComponent(cfg_.token);
  options.checkPeer = [fp = cfg_.fingerprint](std::string_view der) { return pinCheck(fp, der); };
  options.connectLimit = kConnectLimit;
  const std::vector<Adapter> adapters = p_.net.adapters().value_or(std::vector<Adapter>{});
  const std::vector<AdapterCandidate> candidates = dialCandidates(adapters);
  const std::uint32_t through = adapterChoice_.interfaceFor(candidates);
  if (prefixOf(options.host)) options.bindInterface = through;  // the binding is for IPv4
  net::DialResult dialed = net::dial(runtime_, options);
  if (!dialed.connection) {
    adapterChoice_.failed(candidates);
    return {dialed.errorText.empty() ? dialed.error.message() : dialed.errorText, false};
  }
  auto conn = dialed.connection;

  proto::Msg hello = buildHello();
  hello.Via = ifaceOf(dialed.localIp, adapters);
  if (auto ec = wsJSON(*conn, hello)) {
    conn->close();
    return {ec.message(), false};
  }
  setConsole(conn);
  with([](ServiceState& s) { s.connected = true; });
  logging::logf("conectado a %s", cfg_.server.c_str());
  addresses_.saveLastServer(addresses_.cfgOrig(), cfg_.server);
  tellHelperConn(true);
  commands_.consoleConnected();

  // The heartbeat closes the connection when the service stops, which ends the read below.
  std::stop_callback closeOnStop(stop, [conn] { conn->close(); });
  std::jthread beat([this, conn](std::stop_token s) { heartbeat(s, conn); });
  std::string payload;
  net::MessageKind kind;
  std::error_code readError;
  while (!(readError = conn->read(payload, kind))) dispatch(kind, payload);

  beat.request_stop();
  beat.join();
  setConsole(nullptr);
  with([](ServiceState& s) {
    s.connected = false;
    s.disconnectedAt = SteadyClock::now();
  });
  tellHelperConn(false);
  conn->close();
  return {readError.message(), true};
}

void Service::dispatch(net::MessageKind kind, std::string_view bytes) {
  if (kind == net::MessageKind::binary) {
    if (!commands_.consumeBinary(bytes)) toHelper(ipc::Kind::binary, bytes);
    return;
  }
  auto msg = proto::decode(bytes);
  if (!msg) return;
  if (commands_.consumeFromConsole(*msg)) return;
  toHelper(ipc::Kind::json, bytes);  // byte for byte
}

}  // namespace tavelo::agente
