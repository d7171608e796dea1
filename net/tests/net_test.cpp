// Tests of the network layer over loopback: TLS WebSocket server and client, HTTP server, runtime.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "net/http_server.h"
#include "net/runtime.h"
#include "net/ws_client.h"
#include "net/ws_server.h"
#include "test_tls.h"

namespace tavelo::net {
namespace {

using namespace std::chrono_literals;
using testing::TcpClient;
using Clock = std::chrono::steady_clock;

const testing::TestCert& cert() {
  static const testing::TestCert c = testing::makeSelfSigned();
  return c;
}

template <class Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = 3000ms) {
  const auto end = Clock::now() + limit;
  while (!pred()) {
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

long long msSince(Clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// ------------------------------------------------------------------------------------------------
// WebSocket fixtures

struct TestHandler : WsHandler {
  explicit TestHandler(Runtime& r) : rt(r) {}

  struct Session : WsSession {
    Session(TestHandler& h, std::shared_ptr<WsConnection> c) : h(h), conn(std::move(c)) {}
    bool onMessage(std::string& payload, MessageKind kind) override {
      if (h.messages++ == 0) {
        // Blocking writes are refused on an I/O thread.
        auto ec = conn->write("x", MessageKind::text, 1s);
        std::lock_guard lk(h.mu);
        h.ioWrite = ec;
      }
      if (h.echo) {
        // A message starting with 'K' is kept as read (moved out of the read buffer); others are copied.
        std::string echoed = payload.starts_with('K') ? std::move(payload) : std::string(payload);
        h.rt.post([c = conn, echoed = std::move(echoed), kind] {
          // The client sends the next message once it has this one's echo, which may be before the
          // write that sent it has returned on its worker: the next echo waits for that write.
          for (int tries = 0; tries < 400; ++tries) {
            if (c->write(echoed, kind, 2s) != std::errc::operation_in_progress) return;
            std::this_thread::sleep_for(5ms);
          }
        });
      }
      return true;
    }
    void onOversized(std::size_t sizeSoFar, MessageKind) override { h.oversizedAt = sizeSoFar; }
    void onClose() override { h.closes++; }
    TestHandler& h;
    std::shared_ptr<WsConnection> conn;
  };

  std::optional<Refusal> check(const UpgradeRequest& request) override {
    checks++;
    {
      std::lock_guard lk(mu);
      requests.push_back(request);
    }
    if (refuseUnless.empty() || request.target.find(refuseUnless) != std::string::npos) {
      return std::nullopt;
    }
    return Refusal{403, "token invalido"};
  }

  std::unique_ptr<WsSession> open(std::shared_ptr<WsConnection> connection) override {
    opens++;
    {
      std::lock_guard lk(mu);
      conns.push_back(connection);
    }
    return std::make_unique<Session>(*this, std::move(connection));
  }

  std::shared_ptr<WsConnection> conn(std::size_t i) {
    std::lock_guard lk(mu);
    return i < conns.size() ? conns[i] : nullptr;
  }

  Runtime& rt;
  bool echo = true;
  std::string refuseUnless;  // when set, targets without it are refused with 403
  std::atomic<int> checks{0}, opens{0}, closes{0}, messages{0};
  std::atomic<std::size_t> oversizedAt{0};
  std::error_code ioWrite;
  std::mutex mu;
  std::vector<UpgradeRequest> requests;
  std::vector<std::shared_ptr<WsConnection>> conns;
};

class WsTest : public ::testing::Test {
 protected:
  void startServer(WsServerOptions options = {}) {
    server = std::make_unique<WsServer>(rt, TlsIdentity{cert().certPem, cert().keyPem},
                                        std::move(options), handler);
    ASSERT_FALSE(server->listen("127.0.0.1:0"));
    ASSERT_NE(server->port(), 0);
    server->start([](std::error_code) {});
  }

  WsClientOptions clientOptions(std::string target = "/agent?token=abc") {
    WsClientOptions o;
    o.host = "127.0.0.1";
    o.port = server->port();
    o.target = std::move(target);
    o.handshakeLimit = 3000ms;
    o.checkPeer = [](std::string_view) { return std::optional<std::string>(); };
    return o;
  }

  void TearDown() override { server.reset(); }

  Runtime rt{2, 4};
  TestHandler handler{rt};
  std::unique_ptr<WsServer> server;
};

TEST_F(WsTest, EchoRoundTripTextAndBinary) {
  startServer();
  std::string seenDer;
  auto options = clientOptions();
  options.checkPeer = [&](std::string_view der) {
    seenDer = der;
    return std::optional<std::string>();
  };
  auto dialed = dial(rt, options);
  ASSERT_TRUE(dialed.connection) << dialed.errorText;
  auto& c = *dialed.connection;
  EXPECT_EQ(seenDer, cert().der);
  EXPECT_EQ(c.remoteIp(), "127.0.0.1");

  std::string payload;
  MessageKind kind{};
  ASSERT_FALSE(c.write("olá", MessageKind::text, 2s));
  ASSERT_FALSE(c.read(payload, kind));
  EXPECT_EQ(payload, "olá");
  EXPECT_EQ(kind, MessageKind::text);

  std::string binary(300 * 1024, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 131 % 251);
  ASSERT_FALSE(c.write(binary, MessageKind::binary, 2s));
  ASSERT_FALSE(c.read(payload, kind));
  EXPECT_EQ(kind, MessageKind::binary);
  EXPECT_TRUE(payload == binary);

  {
    std::lock_guard lk(handler.mu);
    ASSERT_EQ(handler.requests.size(), 1u);
    EXPECT_EQ(handler.requests[0].target, "/agent?token=abc");
    EXPECT_EQ(handler.requests[0].remoteIp, "127.0.0.1");
  }
  EXPECT_EQ(handler.conn(0)->remoteIp(), "127.0.0.1");
  {
    std::lock_guard lk(handler.mu);
    EXPECT_EQ(handler.ioWrite, std::errc::resource_deadlock_would_occur);
  }

  // The client goes away: the server's session ends exactly once, the client's read fails.
  c.close();
  EXPECT_TRUE(eventually([&] { return handler.closes == 1; }));
  EXPECT_TRUE(c.read(payload, kind));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(handler.closes, 1);
  EXPECT_TRUE(handler.conn(0)->write("late", MessageKind::text, 1s));
}

TEST_F(WsTest, MessagesKeptOrCopiedBySessionArriveWholeAndInOrder) {
  startServer();
  auto dialed = dial(rt, clientOptions());
  ASSERT_TRUE(dialed.connection) << dialed.errorText;
  auto patterned = [](char first, std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 131 % 251);
    s[0] = first;
    return s;
  };
  // Kept and copied in turn, large after small and small after large.
  const std::string sent[] = {patterned('K', 40000), patterned('c', 3),  patterned('K', 10),
                              patterned('c', 70000), patterned('K', 70000), patterned('c', 5000)};
  for (const std::string& message : sent) {
    std::string echoed;
    MessageKind kind{};
    ASSERT_FALSE(dialed.connection->write(message, MessageKind::binary, 2s));
    ASSERT_FALSE(dialed.connection->read(echoed, kind));
    EXPECT_TRUE(echoed == message) << "a message of " << message.size() << " bytes came back as " << echoed.size();
  }
}

TEST_F(WsTest, RefusalNotFoundAndPlainRequests) {
  handler.refuseUnless = "token=good";
  startServer();

  auto refused = dial(rt, clientOptions("/agent?token=bad"));
  EXPECT_FALSE(refused.connection);
  EXPECT_TRUE(refused.error);
  EXPECT_NE(refused.errorText.find("403"), std::string::npos) << refused.errorText;
  EXPECT_NE(refused.errorText.find("token invalido"), std::string::npos) << refused.errorText;

  const auto port = server->port();
  std::string r = testing::tlsExchange(port, "GET /agent?token=bad HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(r.rfind("HTTP/1.1 403 ", 0), 0u) << r;
  EXPECT_NE(r.find("Content-Type: text/plain"), std::string::npos) << r;
  EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "token invalido");

  const int checksBefore = handler.checks;
  for (const char* target : {"/other?token=good", "/agent/x?token=good", "/"}) {
    r = testing::tlsExchange(port, std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(r.rfind("HTTP/1.1 404 ", 0), 0u) << target << ": " << r;
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "404 page not found\n");
  }
  EXPECT_EQ(handler.checks, checksBefore);  // the application never sees other paths

  r = testing::tlsExchange(port, "GET /agent?token=good HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(r.rfind("HTTP/1.1 400 ", 0), 0u) << r;

  auto ok = dial(rt, clientOptions("/agent?token=good"));
  EXPECT_TRUE(ok.connection) << ok.errorText;
  // The server opens its session right after writing the 101 the client has already seen.
  EXPECT_TRUE(eventually([&] { return handler.opens == 1; }));
}

TEST_F(WsTest, ReadDeadlineClosesIdleConnectionOnly) {
  WsServerOptions o;
  o.readLimit = 300ms;
  startServer(o);
  auto idle = dial(rt, clientOptions());
  auto chatty = dial(rt, clientOptions());
  ASSERT_TRUE(idle.connection && chatty.connection);

  const auto t0 = Clock::now();
  long long idleEnded = -1;
  std::thread idleReader([&] {
    std::string p;
    MessageKind k;
    if (idle.connection->read(p, k)) idleEnded = msSince(t0);
  });
  // 12 messages 100 ms apart: the connection lives well past several read limits.
  for (int i = 0; i < 12; ++i) {
    std::string p;
    MessageKind k;
    ASSERT_FALSE(chatty.connection->write("hb", MessageKind::text, 1s)) << i;
    ASSERT_FALSE(chatty.connection->read(p, k)) << i;
    std::this_thread::sleep_for(100ms);
  }
  idleReader.join();
  EXPECT_GE(idleEnded, 250);
  EXPECT_LT(idleEnded, 1000);
  EXPECT_EQ(handler.closes, 1);
  std::string p;
  MessageKind k;
  EXPECT_FALSE(chatty.connection->write("still here", MessageKind::text, 1s));
  EXPECT_FALSE(chatty.connection->read(p, k));
  EXPECT_EQ(p, "still here");
}

TEST_F(WsTest, HandshakeLimitDropsSilentClient) {
  WsServerOptions o;
  o.handshakeLimit = 300ms;
  startServer(o);
  TcpClient silent(server->port());
  ASSERT_TRUE(silent.connected());
  const auto t0 = Clock::now();
  EXPECT_TRUE(silent.waitClosed(2000ms));
  EXPECT_LT(msSince(t0), 1000);
  EXPECT_EQ(handler.checks, 0);
}

TEST_F(WsTest, OversizeMessageEndsConnection) {
  WsServerOptions o;
  o.maxMessage = 1024;
  startServer(o);
  auto d = dial(rt, clientOptions());
  ASSERT_TRUE(d.connection);
  std::string p;
  MessageKind k;
  ASSERT_FALSE(d.connection->write(std::string(1024, 'a'), MessageKind::binary, 1s));
  ASSERT_FALSE(d.connection->read(p, k));
  EXPECT_EQ(p.size(), 1024u);
  (void)d.connection->write(std::string(1025, 'b'), MessageKind::binary, 1s);
  EXPECT_TRUE(d.connection->read(p, k));  // the server ended the connection
  EXPECT_TRUE(eventually([&] { return handler.closes == 1; }));
  EXPECT_EQ(handler.messages, 1);
  EXPECT_EQ(handler.oversizedAt, 1024u) << "the session hears of the message it did not get";
}

TEST_F(WsTest, WriteToStalledPeerTimesOutClosesAndRefusesConcurrentWrite) {
  handler.echo = false;
  startServer();
  auto d = dial(rt, clientOptions());  // this client never reads
  ASSERT_TRUE(d.connection);
  ASSERT_TRUE(eventually([&] { return handler.conn(0) != nullptr; }));
  auto conn = handler.conn(0);

  std::error_code first;
  long long firstMs = 0;
  std::atomic<bool> started{false};
  auto big = std::make_unique<std::string>(64u << 20, 'z');  // far more than socket buffers hold
  std::thread writer([&] {
    const auto t0 = Clock::now();
    started = true;
    first = conn->write(*big, MessageKind::binary, 1000ms);
    firstMs = msSince(t0);
    big.reset();  // the write must no longer reference the buffer
  });
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  std::this_thread::sleep_for(200ms);
  const auto t1 = Clock::now();
  EXPECT_EQ(conn->write("x", MessageKind::text, 1000ms), std::errc::operation_in_progress);
  EXPECT_LT(msSince(t1), 50);
  writer.join();
  EXPECT_EQ(first, std::errc::timed_out);
  EXPECT_GE(firstMs, 900);
  EXPECT_LT(firstMs, 2500);
  EXPECT_TRUE(eventually([&] { return handler.closes == 1; }));
  EXPECT_TRUE(conn->write("after", MessageKind::text, 1000ms));
}

TEST_F(WsTest, AsyncWritesCompleteOnTheIoThreadAndAStalledPeerIsCutOffAtTheLimit) {
  handler.echo = false;
  startServer();
  auto d = dial(rt, clientOptions());
  ASSERT_TRUE(d.connection);
  ASSERT_TRUE(eventually([&] { return handler.conn(0) != nullptr; }));
  auto conn = handler.conn(0);

  std::mutex mu;
  std::vector<std::pair<std::error_code, long long>> results;
  bool allOnIo = true;
  auto write = [&](std::string payload, std::chrono::milliseconds limit) {
    const auto t0 = Clock::now();
    conn->writeAsync(std::make_shared<const std::string>(std::move(payload)), MessageKind::binary, limit,
                     [&, t0](std::error_code ec) {
                       std::lock_guard lk(mu);
                       allOnIo = allOnIo && rt.onIoThread();
                       results.emplace_back(ec, msSince(t0));
                     });
  };
  auto resultCount = [&] {
    std::lock_guard lk(mu);
    return results.size();
  };
  write("hello", 1000ms);
  ASSERT_TRUE(eventually([&] { return resultCount() == 1; }));
  std::string p;
  MessageKind k;
  ASSERT_FALSE(d.connection->read(p, k));
  EXPECT_EQ(p, "hello");

  write(std::string(64u << 20, 'z'), 500ms);  // the client no longer reads: far more than buffers hold
  ASSERT_TRUE(eventually([&] { return resultCount() == 2; }));
  EXPECT_TRUE(eventually([&] { return handler.closes == 1; }));
  write("after", 1000ms);
  ASSERT_TRUE(eventually([&] { return resultCount() == 3; }));
  std::lock_guard lk(mu);
  EXPECT_FALSE(results[0].first);
  EXPECT_EQ(results[1].first, std::errc::timed_out);
  EXPECT_GE(results[1].second, 450);
  EXPECT_LT(results[1].second, 2000);
  EXPECT_EQ(results[2].first, std::errc::not_connected);
  EXPECT_TRUE(allOnIo);
}

TEST_F(WsTest, UpgradeRequestsWithABodyOrAnEndlessHeaderAreCutShort) {
  WsServerOptions o;
  o.handshakeLimit = 5000ms;
  startServer(o);
  const std::string head = "GET /agent?token=abc HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                           "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  struct Case {
    const char* name;
    std::string request;
    const char* reply;  // the start of the reply, or "" when the connection is just closed
  };
  const Case cases[] = {
      {"declared body", head + "Content-Length: 5\r\n\r\nhello", "HTTP/1.1 400 "},
      {"chunked body", head + "Transfer-Encoding: chunked\r\n\r\n" + std::string(20000, 'f'), "HTTP/1.1 400 "},
      {"endless header", head + "X-Pad: " + std::string(60000, 'a'), ""},
  };
  for (const Case& c : cases) {
    const auto t0 = Clock::now();
    const std::string r = testing::tlsExchange(server->port(), c.request, 4000ms);
    EXPECT_LT(msSince(t0), 1500) << c.name;  // closed on the spot, not by the handshake limit
    if (*c.reply) {
      EXPECT_EQ(r.rfind(c.reply, 0), 0u) << c.name << ": " << r;
    }
    EXPECT_EQ(r.find("101"), std::string::npos) << c.name;
  }
  EXPECT_EQ(handler.opens, 0);
}

TEST_F(WsTest, AnAddressBeyondItsHandshakeSlotsWaitsInLineAndBeyondTheLineIsRefused) {
  WsServerOptions o;
  o.handshakeLimit = 4000ms;
  o.preAuth = PreAuthLimits{2, 4, 100};
  startServer(o);
  auto silent1 = std::make_unique<TcpClient>(server->port());  // both slots held by silent peers
  TcpClient silent2(server->port());
  std::this_thread::sleep_for(100ms);

  std::atomic<bool> dialed{false};
  std::thread notebook([&] {
    auto d = dial(rt, clientOptions());
    dialed = d.connection != nullptr;
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(handler.checks, 0);  // in line: not even its handshake has started

  TcpClient silent3(server->port());  // fourth in the address's phase
  std::this_thread::sleep_for(100ms);
  TcpClient beyond(server->port());
  const auto t0 = Clock::now();
  EXPECT_TRUE(beyond.waitClosed(1000ms));
  EXPECT_LT(msSince(t0), 500);

  silent1.reset();  // a slot frees up: the one in line goes through at once
  const auto t1 = Clock::now();
  EXPECT_TRUE(eventually([&] { return dialed.load(); }, 2000ms));
  EXPECT_LT(msSince(t1), 1000);
  notebook.join();
  EXPECT_EQ(handler.opens, 1);
}

TEST_F(WsTest, TheListenersTotalRefusesNewcomersUntilThePhaseDrains) {
  WsServerOptions o;
  o.handshakeLimit = 500ms;
  o.preAuth = PreAuthLimits{16, 512, 3};
  startServer(o);
  std::vector<std::unique_ptr<TcpClient>> flood;
  for (int i = 0; i < 3; ++i) flood.push_back(std::make_unique<TcpClient>(server->port()));
  std::this_thread::sleep_for(100ms);
  TcpClient refused(server->port());
  EXPECT_TRUE(refused.waitClosed(300ms));

  for (auto& idle : flood) EXPECT_TRUE(idle->waitClosed(1500ms));  // the handshake limit ends the flood
  auto d = dial(rt, clientOptions());
  EXPECT_TRUE(d.connection) << d.errorText;
}

TEST_F(WsTest, CheckPeerRefusalPreventsUpgrade) {
  startServer();
  auto options = clientOptions();
  const std::string text = "certificado do professor nao confere com o fixado em agente.cfg";
  options.checkPeer = [&](std::string_view der) {
    EXPECT_EQ(der, cert().der);
    return std::optional<std::string>(text);
  };
  auto d = dial(rt, options);
  EXPECT_FALSE(d.connection);
  EXPECT_TRUE(d.error);
  EXPECT_EQ(d.errorText, text);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(handler.checks, 0);
  EXPECT_EQ(handler.opens, 0);
}

TEST_F(WsTest, DialFailuresAreBounded) {
  startServer();
  testing::SilentListener silent;
  auto options = clientOptions();
  options.port = silent.port();
  options.handshakeLimit = 300ms;
  auto t0 = Clock::now();
  auto d = dial(rt, options);
  EXPECT_FALSE(d.connection);
  EXPECT_EQ(d.error, std::errc::timed_out) << d.errorText;
  EXPECT_LT(msSince(t0), 1000);

  const auto freePort = server->port();
  server.reset();  // nothing listens there now
  options.port = freePort;
  t0 = Clock::now();
  d = dial(rt, options);
  EXPECT_FALSE(d.connection);
  EXPECT_TRUE(d.error);
  EXPECT_LT(msSince(t0), 1000);
}

TEST(WsServerTest, BadIdentityAndAddressInUse) {
  Runtime rt(1, 1);
  TestHandler h(rt);
  WsServer bad(rt, TlsIdentity{"not a cert", "not a key"}, {}, h);
  EXPECT_TRUE(bad.listen("127.0.0.1:0"));
  WsServer a(rt, TlsIdentity{cert().certPem, cert().keyPem}, {}, h);
  ASSERT_FALSE(a.listen("127.0.0.1:0"));
  WsServer b(rt, TlsIdentity{cert().certPem, cert().keyPem}, {}, h);
  EXPECT_EQ(b.listen("127.0.0.1:" + std::to_string(a.port())), std::errc::address_in_use);
  WsServer c(rt, TlsIdentity{cert().certPem, cert().keyPem}, {}, h);
  EXPECT_EQ(c.listen("nonsense"), std::errc::invalid_argument);
}

// ------------------------------------------------------------------------------------------------
// HTTP server

struct PanelHandler : HttpHandler {
  explicit PanelHandler(Runtime& r) : rt(r) {}
  std::size_t bodyLimit(std::string_view path) const override {
    return path == "/small" ? 10 : 1 << 20;
  }
  bool quick(std::string_view path) const override { return path == "/quick"; }
  HttpResponse handle(const HttpRequest& request) override {
    {
      std::lock_guard lk(mu);
      seen.push_back(request);
      if (request.path == "/quick")
        quickOnIo = quickOnIo && rt.onIoThread();
      else
        onWorker = onWorker && !rt.onIoThread();
    }
    if (request.path == "/throw") throw std::runtime_error("handler bug");
    if (request.bodyTooLarge) return HttpResponse::text(413, "grande demais");
    if (request.path == "/echo") {
      auto r = HttpResponse::json("{\"body\":\"" + request.body + "\"}", 201);
      r.headers.emplace_back("X-Test", "1");
      return r;
    }
    if (request.path == "/raw") {
      HttpResponse r;
      r.body = std::make_shared<const std::string>("raw");
      return r;
    }
    return HttpResponse::text(200, request.method + " " + request.path + " " + request.query);
  }
  std::vector<HttpRequest> requests() {
    std::lock_guard lk(mu);
    return seen;
  }
  Runtime& rt;
  std::mutex mu;
  std::vector<HttpRequest> seen;
  bool onWorker = true;
  bool quickOnIo = true;
};

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<HttpServer>(rt, handler, limits);
    ASSERT_FALSE(server->listen(":0"));  // every interface (dual stack when available)
    serving = std::thread([s = server.get(), this] { served = s->serve(); });
    // A first exchange proves serve() is running (the server may only be destroyed after that).
    TcpClient c(server->port());
    c.send("GET /ping HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_EQ(c.readResponse().rfind("HTTP/1.1 200 ", 0), 0u);
    std::lock_guard lk(handler.mu);
    handler.seen.clear();
  }
  void TearDown() override {
    server.reset();  // makes serve() return
    serving.join();
    EXPECT_TRUE(served);
  }

  Runtime rt{2, 2};
  PanelHandler handler{rt};
  HttpLimits limits;
  std::unique_ptr<HttpServer> server;
  std::thread serving;
  std::error_code served;
};

TEST_F(HttpTest, QuickPathsRunOnTheIoThreadAndTheOthersOnWorkers) {
  TcpClient c(server->port());
  for (const char* path : {"/quick", "/other", "/quick"}) {
    c.send(std::string("GET ") + path + " HTTP/1.1\r\nHost: h\r\n\r\n");
    const std::string r = c.readResponse();
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), std::string("GET ") + path + " ") << r;
  }
  EXPECT_EQ(handler.requests().size(), 3u);
  EXPECT_TRUE(handler.quickOnIo);
  EXPECT_TRUE(handler.onWorker);
}

TEST_F(HttpTest, AHandlerThatThrowsGetsA500AndTheConnectionGoesOn) {
  TcpClient c(server->port());
  c.send("GET /throw HTTP/1.1\r\nHost: h\r\n\r\n");
  std::string r = c.readResponse();
  EXPECT_EQ(r.rfind("HTTP/1.1 500 ", 0), 0u) << r;
  c.send("GET /after HTTP/1.1\r\nHost: h\r\n\r\n");
  r = c.readResponse();
  EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r;
}

TEST_F(HttpTest, KeepAliveServesSeveralRequestsOnOneConnection) {
  TcpClient c(server->port());
  ASSERT_TRUE(c.connected());
  c.send("GET /a/b?x=1&y=%20 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Custom: Valor\r\n\r\n");
  std::string r = c.readResponse();
  EXPECT_EQ(r.rfind("HTTP/1.1 200 ", 0), 0u) << r;
  EXPECT_NE(r.find("Content-Type: text/plain; charset=utf-8\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("Content-Length: 18\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "GET /a/b x=1&y=%20");

  c.send("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 5\r\n\r\nhello");
  r = c.readResponse();
  EXPECT_EQ(r.rfind("HTTP/1.1 201 ", 0), 0u) << r;
  EXPECT_NE(r.find("Content-Type: application/json; charset=utf-8\r\n"), std::string::npos) << r;
  EXPECT_NE(r.find("X-Test: 1\r\n"), std::string::npos) << r;
  EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "{\"body\":\"hello\"}");

  c.send("GET /raw HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  r = c.readResponse();
  EXPECT_EQ(r.find("Content-Type"), std::string::npos) << r;
  EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "raw");

  const auto reqs = handler.requests();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[0].method, "GET");
  EXPECT_EQ(reqs[0].target, "/a/b?x=1&y=%20");
  EXPECT_EQ(reqs[0].path, "/a/b");
  EXPECT_EQ(reqs[0].query, "x=1&y=%20");
  EXPECT_EQ(reqs[0].header("x-custom"), "Valor");
  EXPECT_EQ(reqs[0].header("HOST"), "127.0.0.1");
  EXPECT_EQ(reqs[0].header("missing"), "");
  EXPECT_EQ(reqs[0].remoteIp, "127.0.0.1");  // IPv4-mapped address written as IPv4
  EXPECT_EQ(reqs[1].method, "POST");
  EXPECT_EQ(reqs[1].body, "hello");
  EXPECT_FALSE(reqs[1].bodyTooLarge);
  EXPECT_TRUE(handler.onWorker);
}

TEST_F(HttpTest, BodyOverLimitGetsHandlerReplyThenClose) {
  {
    TcpClient c(server->port());
    c.send("POST /small HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x'));
    std::string r = c.readResponse();
    EXPECT_EQ(r.rfind("HTTP/1.1 413 ", 0), 0u) << r;
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "grande demais");
    EXPECT_TRUE(c.waitClosed(2000ms));
  }
  {
    // Chunked: refused by the server before any chunk is read; the handler never sees it.
    TcpClient c(server->port());
    c.send("POST /small HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
           "14\r\n01234567890123456789\r\n0\r\n\r\n");
    std::string r = c.readResponse();
    EXPECT_EQ(r.rfind("HTTP/1.1 411 ", 0), 0u) << r;
    EXPECT_TRUE(c.waitClosed(2000ms));
  }
  {
    // A transfer coding the parser cannot read: refused too, so the chunks are never taken for
    // a next request.
    TcpClient c(server->port());
    c.send("POST /small HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: \xff\xff, chunked\r\n\r\n"
           "5\r\nhello\r\n0\r\n\r\n");
    std::string r = c.readResponse();
    EXPECT_EQ(r.rfind("HTTP/1.1 411 ", 0), 0u) << r;
    EXPECT_TRUE(c.waitClosed(2000ms));
  }
  {
    // Within the limit on the same path.
    TcpClient c(server->port());
    c.send("POST /small HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\n0123456789");
    EXPECT_EQ(c.readResponse().rfind("HTTP/1.1 200 ", 0), 0u);
  }
  const auto reqs = handler.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_TRUE(reqs[0].bodyTooLarge);
  EXPECT_TRUE(reqs[0].body.empty());
  EXPECT_FALSE(reqs[1].bodyTooLarge);
  EXPECT_EQ(reqs[1].body, "0123456789");
}

TEST_F(HttpTest, SecondListenerOnTakenPortFails) {
  HttpServer second(rt, handler);
  EXPECT_EQ(second.listen("127.0.0.1:" + std::to_string(server->port())),
            std::errc::address_in_use);
  HttpServer third(rt, handler);
  ASSERT_FALSE(third.listen("127.0.0.1:0"));
  HttpServer fourth(rt, handler);
  EXPECT_EQ(fourth.listen("127.0.0.1:" + std::to_string(third.port())), std::errc::address_in_use);
}

TEST_F(HttpTest, OversizedHeaderIsRefused) {
  TcpClient c(server->port());
  c.send("GET / HTTP/1.1\r\nHost: h\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n");
  std::string r = c.readResponse();
  EXPECT_EQ(r.rfind("HTTP/1.1 431 ", 0), 0u) << r.substr(0, 100);
  EXPECT_TRUE(c.waitClosed(2000ms));
  EXPECT_TRUE(handler.requests().empty());
}

// Each attack is made on its own connection while a probe on another must still be answered.
class HttpLimitsTest : public HttpTest {
 protected:
  HttpLimitsTest() {
    limits.headerTime = 5000ms;
    limits.idleTime = 400ms;
    limits.stallTime = 5000ms;
    limits.bodyTime = 600ms;
    limits.maxConnections = 8;
  }
  // A fresh connection's request is answered within a moment.
  void expectProbeAnswered() {
    TcpClient probe(server->port());
    const auto t0 = Clock::now();
    probe.send("GET /probe HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(probe.readResponse(1000ms).rfind("HTTP/1.1 200 ", 0), 0u);
    EXPECT_LT(msSince(t0), 500);
  }
};

TEST_F(HttpLimitsTest, EndlessHeadersAndChunkLinesAreCutAfterAFewKiB) {
  struct Case {
    const char* name;
    std::string start;
    const char* reply;
  };
  const Case cases[] = {
      {"endless header", "GET / HTTP/1.1\r\nHost: h\r\nX-Pad: ", "HTTP/1.1 431 "},
      {"endless chunk line", "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 411 "},
      {"endless trailer", "POST /echo HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX-T: ", "HTTP/1.1 411 "},
  };
  for (const Case& c : cases) {
    TcpClient attacker(server->port());
    attacker.send(c.start);
    const auto t0 = Clock::now();
    std::string reply;
    for (int i = 0; i < 8 && reply.empty(); ++i) {
      attacker.send(std::string(4096, 'a'));
      reply = attacker.readUntil("\r\n\r\n", 50ms);
    }
    EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.name << ": " << reply;
    EXPECT_TRUE(attacker.waitClosed(1500ms)) << c.name;
    EXPECT_LT(msSince(t0), 2500) << c.name;  // well before the header time
    expectProbeAnswered();
  }
  for (const auto& req : handler.requests()) EXPECT_EQ(req.path, "/probe");
}

TEST_F(HttpLimitsTest, ABodyDrippedSlowerThanItsTotalTimeIsCutOff) {
  TcpClient slow(server->port());
  slow.send("POST /echo HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\n");
  const auto t0 = Clock::now();
  bool closed = false;
  for (int i = 0; i < 40 && !closed; ++i) {
    slow.send("x");  // one byte every 50 ms: every step progresses, the whole never ends
    closed = slow.waitClosed(50ms);
  }
  EXPECT_TRUE(closed);
  EXPECT_LT(msSince(t0), 1500);
  expectProbeAnswered();
  for (const auto& req : handler.requests()) EXPECT_EQ(req.path, "/probe");
}

TEST_F(HttpLimitsTest, AnIdleKeepAliveConnectionIsClosed) {
  TcpClient c(server->port());
  c.send("GET /a HTTP/1.1\r\nHost: h\r\n\r\n");
  ASSERT_EQ(c.readResponse().rfind("HTTP/1.1 200 ", 0), 0u);
  const auto t0 = Clock::now();
  EXPECT_TRUE(c.waitClosed(2000ms));
  EXPECT_GE(msSince(t0), 300);
}

TEST_F(HttpLimitsTest, AFloodOfIdleConnectionsMakesRoomForTheTeacher) {
  std::vector<std::unique_ptr<TcpClient>> flood;
  for (int i = 0; i < 40; ++i) flood.push_back(std::make_unique<TcpClient>(server->port()));
  expectProbeAnswered();
  int closed = 0;
  for (auto& idle : flood) closed += idle->waitClosed(10ms) ? 1 : 0;
  EXPECT_GE(closed, 40 - 8);  // the oldest gave their places up
}

TEST(HttpResponseTest, Helpers) {
  auto t = HttpResponse::text(404, "nada");
  EXPECT_EQ(t.status, 404);
  EXPECT_EQ(t.contentType, "text/plain; charset=utf-8");
  EXPECT_EQ(*t.body, "nada");
  auto j = HttpResponse::json("{}");
  EXPECT_EQ(j.status, 200);
  EXPECT_EQ(j.contentType, "application/json; charset=utf-8");
  EXPECT_EQ(*j.body, "{}");
}

// ------------------------------------------------------------------------------------------------
// Runtime

TEST(RuntimeTest, PostAndRunAfterRunOnWorkers) {
  std::atomic<int> ran{0};
  std::atomic<bool> onIo{false};
  std::atomic<long long> delayedAt{-1};
  {
    Runtime rt(1, 2);
    EXPECT_FALSE(rt.onIoThread());
    const auto t0 = Clock::now();
    rt.post([&] {
      onIo = onIo || rt.onIoThread();
      ran++;
    });
    rt.runAfter(150ms, [&] {
      onIo = onIo || rt.onIoThread();
      delayedAt = msSince(t0);
      ran++;
    });
    rt.runAfter(60s, [&] { ran += 100; });  // dropped when the runtime stops
    EXPECT_TRUE(eventually([&] { return ran == 2; }));
  }
  EXPECT_EQ(ran, 2);
  EXPECT_FALSE(onIo);
  EXPECT_GE(delayedAt, 140);
}

}  // namespace
}  // namespace tavelo::net
