// The baseline for the console's cost: a TLS WebSocket server on the same network layer, with
// the same I/O threads and limits, whose handler only counts and discards what arrives. What it
// costs to receive a frame is what the TLS bytes alone cost.
//
//   ws_sink -listen 127.0.0.1:<port> -cert <cert.pem> -key <key.pem>
//           [-panel 127.0.0.1:<port> -agents-reply <file> -frame-reply <file>]
//
// With -panel it also answers the panel tabs' two requests with the given fixed replies, relays
// a window-sharing frame posted to it to every connection (the relay's baseline) and pushes a file
// posted to its "/api/send" to every connection (the fan-out's baseline). It answers a notebook's
// "upend" by sending it back, so an uploading notebook knows when the sink had every byte (the
// delivery's baseline).
//
// Runs until SIGTERM or SIGINT, then prints "ws_sink: frames=<n> bytes=<n>".
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "base/files.h"
#include "base/flags.h"
#include "base/strings.h"
#include "bench/sink_panel.h"
#include "net/http_server.h"
#include "net/runtime.h"
#include "net/ws_server.h"
#include "proto/files.h"
#include "proto/msg.h"

namespace {

// As many I/O threads as the console runs, unless told otherwise.
constexpr const char* kIoThreads = "2";
constexpr int kWorkers = 1;
constexpr unsigned char kFrameKind = 1;

struct Counts {
  std::atomic<std::uint64_t> frames{0};
  std::atomic<std::uint64_t> bytes{0};
};

constexpr std::chrono::milliseconds kAnswerLimit{8000};

bool isUploadEnd(std::string_view payload) {
  const auto msg = tavelo::proto::decode(payload);
  return msg && msg->T == tavelo::proto::kUploadEndType;
}

class DiscardingSession : public tavelo::net::WsSession {
 public:
  DiscardingSession(Counts& counts, std::shared_ptr<tavelo::net::WsConnection> connection)
      : counts_(counts), connection_(std::move(connection)) {}
  bool onMessage(std::string& payload, tavelo::net::MessageKind kind) override {
    counts_.bytes.fetch_add(payload.size(), std::memory_order_relaxed);
    if (kind == tavelo::net::MessageKind::binary && payload.size() >= 2 &&
        static_cast<unsigned char>(payload[0]) == kFrameKind)
      counts_.frames.fetch_add(1, std::memory_order_relaxed);
    if (kind == tavelo::net::MessageKind::text && isUploadEnd(payload)) answer(payload);
    return true;
  }
  void onOversized(std::size_t, tavelo::net::MessageKind) override {}
  void onClose() override {}

 private:
  void answer(std::string_view payload) {
    if (auto connection = connection_.lock())
      connection->writeAsync(std::make_shared<const std::string>(payload), tavelo::net::MessageKind::text,
                             kAnswerLimit, [](std::error_code) {});
  }

  Counts& counts_;
  const std::weak_ptr<tavelo::net::WsConnection> connection_;  // the connection owns its session
};

class DiscardingHandler : public tavelo::net::WsHandler {
 public:
  DiscardingHandler(Counts& counts, tavelo::bench::SinkRelay& relay) : counts_(counts), relay_(relay) {}
  std::optional<tavelo::net::Refusal> check(const tavelo::net::UpgradeRequest&) override { return std::nullopt; }
  std::unique_ptr<tavelo::net::WsSession> open(std::shared_ptr<tavelo::net::WsConnection> connection) override {
    relay_.add(connection);
    return std::make_unique<DiscardingSession>(counts_, std::move(connection));
  }

 private:
  Counts& counts_;
  tavelo::bench::SinkRelay& relay_;
};

sigset_t stopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  return set;
}

// The panel's fixed replies served until the returned server is destroyed; `serving` runs it.
std::unique_ptr<tavelo::net::HttpServer> startPanel(tavelo::net::Runtime& runtime, tavelo::net::HttpHandler& panel,
                                                    const std::string& address, std::thread& serving) {
  auto server = std::make_unique<tavelo::net::HttpServer>(runtime, panel);
  if (auto ec = server->listen(address)) {
    std::fprintf(stderr, "ws_sink: panel %s: %s\n", address.c_str(), ec.message().c_str());
    return nullptr;
  }
  serving = std::thread([s = server.get()] { s->serve(); });
  return server;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listen, certFile, keyFile, ioThreads = kIoThreads, panelAddress, agentsFile, frameFile;
  tavelo::FlagSet flags("ws_sink");
  flags.addString("io-threads", &ioThreads, "I/O threads (the console runs 2)");
  flags.addString("listen", &listen, "address to listen on (host:port)");
  flags.addString("cert", &certFile, "PEM certificate");
  flags.addString("key", &keyFile, "PEM private key");
  flags.addString("panel", &panelAddress, "also answer the panel tabs on this address (host:port)");
  flags.addString("agents-reply", &agentsFile, "the notebook list the panel answers with");
  flags.addString("frame-reply", &frameFile, "the frame the panel answers with");
  flags.parseOrExit(argc, argv);

  auto cert = tavelo::readFile(certFile), key = tavelo::readFile(keyFile);
  if (!cert || !key) {
    std::fprintf(stderr, "ws_sink: cannot read the certificate or the key\n");
    return 1;
  }
  auto agentsReply = tavelo::readFile(agentsFile), frameReply = tavelo::readFile(frameFile);
  if (!panelAddress.empty() && (!agentsReply || !frameReply)) {
    std::fprintf(stderr, "ws_sink: -panel needs readable -agents-reply and -frame-reply files\n");
    return 2;
  }
  const auto threads = tavelo::parseInt(ioThreads);
  if (!threads || *threads < 1 || *threads > 64) {
    std::fprintf(stderr, "ws_sink: -io-threads must be between 1 and 64\n");
    return 2;
  }
  // Blocked before any thread starts, so only the sigwait below receives them.
  const sigset_t stop = stopSignals();
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  Counts counts;
  tavelo::bench::SinkRelay relay;
  DiscardingHandler handler(counts, relay);
  {
    tavelo::net::Runtime runtime(static_cast<int>(*threads), kWorkers);
    tavelo::net::WsServer server(runtime, tavelo::net::TlsIdentity{*cert, *key}, tavelo::net::WsServerOptions{},
                                 handler);
    if (auto ec = server.listen(listen)) {
      std::fprintf(stderr, "ws_sink: %s: %s\n", listen.c_str(), ec.message().c_str());
      return 1;
    }
    server.start([](std::error_code ec) { std::fprintf(stderr, "ws_sink: accepting stopped: %s\n", ec.message().c_str()); });
    tavelo::bench::FixedPanel panel(agentsReply.value_or(""), frameReply.value_or(""), relay);
    std::thread panelServing;
    std::unique_ptr<tavelo::net::HttpServer> panelServer;
    if (!panelAddress.empty() && !(panelServer = startPanel(runtime, panel, panelAddress, panelServing))) return 1;
    std::printf("ws_sink: listening on %s\n", listen.c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    panelServer.reset();  // ends serve(), so the thread can be joined
    if (panelServing.joinable()) panelServing.join();
  }
  std::printf("ws_sink: frames=%llu bytes=%llu\n", static_cast<unsigned long long>(counts.frames.load()),
              static_cast<unsigned long long>(counts.bytes.load()));
  return 0;
}
