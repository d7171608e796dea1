#include <gtest/gtest.h>

#include <thread>

#include "ipc/conn.h"

using namespace tavelo::ipc;
using namespace std::chrono_literals;

namespace {

// Two ends of one loopback connection.
struct Pair {
  Listener listener;
  std::unique_ptr<Conn> server, client;
  Socket rawClient;

  explicit Pair(bool rawClientOnly = false) {
    EXPECT_FALSE(listener.listen("127.0.0.1:0"));
    Socket client;
    EXPECT_FALSE(connectTo("127.0.0.1:" + std::to_string(listener.port()), 2000ms, client));
    Socket accepted;
    EXPECT_FALSE(listener.accept(accepted));
    server = std::make_unique<Conn>(std::move(accepted));
    if (rawClientOnly)
      rawClient = std::move(client);
    else
      this->client = std::make_unique<Conn>(std::move(client));
  }
};

TEST(IpcFraming, CarriesFramesBothWays) {
  Pair p;
  ASSERT_FALSE(p.client->write(Kind::json, R"({"t":"hb"})"));
  ASSERT_FALSE(p.client->write(Kind::binary, std::string("\x01\x00jpeg", 6)));
  Frame f;
  ASSERT_FALSE(p.server->read(f, 1000ms));
  EXPECT_EQ(f.kind, Kind::json);
  EXPECT_EQ(f.payload, R"({"t":"hb"})");
  ASSERT_FALSE(p.server->read(f, 1000ms));
  EXPECT_EQ(f.kind, Kind::binary);
  EXPECT_EQ(f.payload, std::string("\x01\x00jpeg", 6));
  EXPECT_EQ(encodeHeader('J', 0x01020304), std::string("J\x01\x02\x03\x04", 5));
}

TEST(IpcFraming, RefusesFramesOver64MiB) {
  Pair p(true);
  ASSERT_FALSE(p.rawClient.writeAll(encodeHeader('J', kMaxFrame + 1), 1000ms));
  Frame f;
  EXPECT_EQ(p.server->read(f, 1000ms).message(), "quadro grande demais");
}

TEST(IpcFraming, ReadsAFrameOfExactly64MiB) {
  Pair p;
  std::string big(kMaxFrame, 'z');
  std::thread writer([&] { EXPECT_FALSE(p.client->write(Kind::binary, big, 20000ms)); });
  Frame f;
  EXPECT_FALSE(p.server->read(f, 20000ms));
  writer.join();
  EXPECT_EQ(f.payload.size(), kMaxFrame);
}

TEST(IpcFraming, RefusesALengthOverTheConnectionsCapBeforeItsPayload) {
  struct Case {
    std::uint32_t cap;
    std::uint32_t declared;
    bool accepted;
  };
  for (const Case& c : {Case{16, 16, true}, Case{16, 17, false}, Case{1 << 20, (1 << 20) + 1, false},
                        Case{kMaxFrame, kMaxFrame + 1, false}, Case{0xffffffffu, kMaxFrame + 1, false}}) {
    Listener listener;
    ASSERT_FALSE(listener.listen("127.0.0.1:0"));
    Socket client, accepted;
    ASSERT_FALSE(connectTo("127.0.0.1:" + std::to_string(listener.port()), 2000ms, client));
    ASSERT_FALSE(listener.accept(accepted));
    Conn server(std::move(accepted), c.cap);
    // Only the header: a refused length must fail without waiting for any payload.
    ASSERT_FALSE(client.writeAll(encodeHeader('B', c.declared), 1000ms));
    Frame f;
    const auto ec = server.read(f, 300ms);
    EXPECT_EQ(ec == IpcError::frameTooLarge, !c.accepted) << c.cap << " " << c.declared;
    if (c.accepted) {
      EXPECT_EQ(ec, std::errc::timed_out);
    }
  }
}

TEST(IpcFraming, AHeaderAloneDoesNotReserveItsDeclaredLength) {
  Pair p(true);
  ASSERT_FALSE(p.rawClient.writeAll(encodeHeader('B', kMaxFrame) + "only a few bytes", 1000ms));
  Frame f;
  EXPECT_EQ(p.server->read(f, 300ms), std::errc::timed_out);
  EXPECT_LT(f.payload.capacity(), 1u << 20);
}

TEST(IpcFraming, AWriteToAPeerThatDoesNotReadEndsAtItsDeadline) {
  Pair p;
  const std::string big(32 << 20, 'x');  // far more than both socket buffers hold
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(p.server->write(Kind::binary, big, 300ms), std::errc::timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(IpcPreAuth, AcceptsOnlyASecretOrAnEmptyHelpFrame) {
  struct Case {
    std::string header;
    std::string payload;
    bool accepted;
  };
  const std::string secret(32, 'a');
  for (const Case& c : {Case{encodeHeader('A', 32), secret, true}, Case{encodeHeader('H', 0), "", true},
                        Case{encodeHeader('A', 31), secret.substr(1), false}, Case{encodeHeader('H', 1), "x", false},
                        Case{encodeHeader('J', 10), R"({"t":"a"})", false},
                        Case{encodeHeader('A', 64 << 20), "", false}}) {
    Pair p(true);
    ASSERT_FALSE(p.rawClient.writeAll(c.header + c.payload, 1000ms));
    Frame f;
    EXPECT_EQ(!p.server->readFirst(f, 1000ms), c.accepted) << c.header[0] << c.payload.size();
  }
}

TEST(IpcPreAuth, ASilentClientIsDroppedAtTheDeadline) {
  Pair p(true);
  Frame f;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(p.server->readFirst(f, 300ms), std::errc::timed_out);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

}  // namespace
