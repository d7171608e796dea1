#include <gtest/gtest.h>

#include "fake_connection.h"
#include "professor/link/hub.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
using tavelo::net::MessageKind;

namespace {

// A message as the listener hands it over: in a buffer the session may keep.
bool deliver(net::WsSession& session, std::string message, MessageKind kind) { return session.onMessage(message, kind); }

// The hub alone, with its background work run inline.
struct HubFixture {
  TempDir dir;
  Registry registry;
  KnownMachines machines{dir.path() / "maquinas.json", registry, [](std::function<void()> fn) { fn(); }};
  AgentHub hub{"segredo123", registry, machines, [](std::function<void()> fn) { fn(); }};

  struct Open {
    std::shared_ptr<FakeConnection> conn;
    std::unique_ptr<net::WsSession> session;
  };
  Open connect(const std::string& ip = "10.0.0.9") {
    auto conn = std::make_shared<FakeConnection>(ip);
    return {conn, hub.open(conn)};
  }
  static bool say(Open& o, std::string text) { return o.session->onMessage(text, MessageKind::text); }
};


TEST(AgentHubToken, AcceptsOnlyTheExactToken) {
  HubFixture f;
  EXPECT_FALSE(f.hub.check({"/agent?token=segredo123", "1.2.3.4"}));
  EXPECT_FALSE(f.hub.check({"/agent?x=1&token=segredo%31%323", "1.2.3.4"}));
  for (const char* target : {"/agent", "/agent?token=", "/agent?token=segredo12", "/agent?token=segredo1234",
                             "/agent?token=SEGREDO123", "/agent?tok=segredo123"}) {
    auto refusal = f.hub.check({target, "1.2.3.4"});
    ASSERT_TRUE(refusal) << target;
    EXPECT_EQ(refusal->status, 403);
    EXPECT_EQ(refusal->body, "token invalido");
  }
}


TEST(AgentHubHello, OnlyAValidHelloRegisters) {
  for (const char* first : {"nao json", R"({"t":"hb","id":"x"})", R"({"t":"hello"})", R"({"t":"hello","id":""})",
                            R"({"t":"hello","id":"abc12"})", R"({"t":"hello","id":"0123456789ABCDEF0123456789abcdef"})"}) {
    HubFixture f;
    auto link = f.connect();
    EXPECT_FALSE(HubFixture::say(link, first)) << first;
    EXPECT_TRUE(f.registry.all().empty());
  }
  HubFixture f;
  auto link = f.connect();
  EXPECT_FALSE(deliver(*link.session, "\x01jpeg", MessageKind::binary));
}


TEST(AgentHubRead, HandsOwnedMessagesToTheirCapability) {
  HubFixture f;
  std::vector<std::string> seen;
  f.hub.onText("execout", [&](Agent&, AgentState&, const proto::Msg& m, const LinkInfo& link) {
    seen.push_back(m.Key + "@" + link.host);
  });
  f.hub.onBinary(proto::BinKind::deliveryChunk, [&](Agent&, std::string_view payload, const LinkInfo&) { seen.emplace_back(payload); }, 16);
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})"));
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"execout","k":"job1"})"));
  ASSERT_TRUE(deliver(*link.session, std::string("\x04" "dados"), MessageKind::binary));
  EXPECT_EQ(seen, (std::vector<std::string>{"job1@pc1", "dados"}));
}

TEST(AgentHubRead, EveryHandlerOfATypeRunsInTheOrderItWasRegistered) {
  HubFixture f;
  std::vector<std::string> seen;
  for (const char* who : {"first", "second"}) {
    f.hub.onText("state", [&seen, who](Agent&, AgentState&, const proto::Msg&, const LinkInfo&) { seen.emplace_back(who); });
    f.hub.onBinary(proto::BinKind::deliveryChunk, [&seen, who](Agent&, std::string_view, const LinkInfo&) { seen.emplace_back(who); }, 16);
  }
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})"));
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"state"})"));
  ASSERT_TRUE(deliver(*link.session, std::string("\x04" "x"), MessageKind::binary));
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST(AgentHubRead, AKeptKindTakesTheReadBufferAfterTheKindsOtherHandlers) {
  HubFixture f;
  std::vector<std::string> seen;
  std::string buffer = "\x01" "a frame of some size";
  buffer.reserve(64);  // on the heap, as a read buffer is
  const char* const readInto = buffer.data();
  bool keptInPlace = false;
  f.hub.onBinaryKept(proto::BinKind::screenFrame, [&](Agent&, std::string payload, const LinkInfo&) {
    seen.push_back("kept " + payload);
    keptInPlace = payload.data() == readInto;
  }, 64);
  f.hub.onBinary(proto::BinKind::screenFrame, [&](Agent&, std::string_view payload, const LinkInfo&) { seen.push_back("seen " + std::string(payload)); }, 64);
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})"));
  ASSERT_TRUE(link.session->onMessage(buffer, MessageKind::binary));
  EXPECT_EQ(seen, (std::vector<std::string>{"seen a frame of some size", "kept a frame of some size"}));
  EXPECT_TRUE(keptInPlace) << "the keeper got the read buffer itself, not a copy";
}

constexpr const char* kHello = R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})";

// A message of `size` bytes of the given type, padded inside its text field.
std::string textOfSize(const std::string& type, std::size_t size) {
  std::string head = R"({"t":")" + type + R"(","text":")";
  return head + std::string(size - head.size() - 2, 'a') + "\"}";
}

TEST(AgentHubCaps, EachTypeAndKindIsCappedBeforeItsHandlersRun) {
  struct Case {
    const char* name;
    std::string message;
    MessageKind kind;
    bool keepsOpen;
    int handled;
  };
  const std::string big(300 * 1024, 'x');
  const Case cases[] = {
      {"text at the common cap", textOfSize("help", kTextCap), MessageKind::text, true, 1},
      {"text one byte over", textOfSize("help", kTextCap + 1), MessageKind::text, false, 0},
      {"unknown type over the common cap", textOfSize("nada", kTextCap + 1), MessageKind::text, false, 0},
      {"a larger type at its cap", textOfSize("windows", 256 * 1024), MessageKind::text, true, 1},
      {"a larger type over its cap", textOfSize("windows", 256 * 1024 + 1), MessageKind::text, false, 0},
      {"text over every cap", big, MessageKind::text, false, 0},
      {"binary at its kind's cap", "\x01" + std::string(99, 'j'), MessageKind::binary, true, 1},
      {"binary over its kind's cap", "\x01" + std::string(100, 'j'), MessageKind::binary, false, 0},
      {"unknown kind at the common cap", "\x09" + std::string(kTextCap - 1, 'j'), MessageKind::binary, true, 0},
      {"unknown kind over the common cap", "\x09" + std::string(kTextCap, 'j'), MessageKind::binary, false, 0},
  };
  for (const Case& c : cases) {
    HubFixture f;
    int handled = 0;
    auto count = [&handled](auto&&...) { ++handled; };
    f.hub.onText("help", count);
    f.hub.onText("windows", count, 256 * 1024);
    f.hub.onBinary(proto::BinKind::screenFrame, count, 100);
    EXPECT_EQ(f.hub.largestCap(), 256u * 1024);
    auto link = f.connect();
    ASSERT_TRUE(HubFixture::say(link, kHello));
    const bool kept = deliver(*link.session, c.message, c.kind) && !link.conn->closed();
    EXPECT_EQ(kept, c.keepsOpen) << c.name;
    EXPECT_EQ(handled, c.handled) << c.name;
  }
}

TEST(AgentHubCaps, ALargeTextIsReadOnAWorkerOneAtATimePerLink) {
  TempDir dir;
  Registry registry;
  std::vector<std::function<void()>> queued;
  auto inline_ = [](std::function<void()> fn) { fn(); };
  KnownMachines machines{dir.path() / "maquinas.json", registry, inline_};
  AgentHub hub{"segredo123", registry, machines, [&queued](std::function<void()> fn) { queued.push_back(std::move(fn)); }};
  int handled = 0;
  hub.onText("windows", [&handled](auto&&...) { ++handled; }, 256 * 1024);
  auto conn = std::make_shared<FakeConnection>("10.0.0.9");
  auto session = hub.open(conn);
  ASSERT_TRUE(deliver(*session, kHello, MessageKind::text));
  queued.clear();  // the pushes on connect

  const std::string large = textOfSize("windows", 200 * 1024);
  ASSERT_TRUE(deliver(*session, large, MessageKind::text));
  ASSERT_TRUE(deliver(*session, large, MessageKind::text));
  EXPECT_EQ(handled, 0) << "nothing is parsed on the I/O thread";
  ASSERT_EQ(queued.size(), 1u) << "the second arrived while the first waited: dropped";
  queued.front()();
  EXPECT_EQ(handled, 1);
  ASSERT_TRUE(deliver(*session, large, MessageKind::text));
  EXPECT_EQ(queued.size(), 2u) << "the next one is taken once the first is done";
  session->onClose();
}

TEST(AgentHubHello, AnOversizedHelloIsRefusedBeforeItIsRead) {
  HubFixture f;
  auto link = f.connect();
  std::string hello = kHello;
  hello.insert(hello.size() - 1, R"(,"text":")" + std::string(kTextCap, 'a') + "\"");
  EXPECT_FALSE(HubFixture::say(link, hello));
  EXPECT_TRUE(f.registry.all().empty());
}

TEST(AgentHubHello, NewIdentifiersFromOneAddressAreLimitedButKnownOnesReturn) {
  HubFixture f;
  auto helloOf = [](int i) {
    char id[33];
    std::snprintf(id, sizeof id, "%032x", i);
    return std::string(R"({"t":"hello","id":")") + id + R"("})";
  };
  for (int i = 0; i < kNewIdsFirstAllowance; ++i) {
    auto link = f.connect();
    ASSERT_TRUE(HubFixture::say(link, helloOf(i)));
  }
  // The allowance refills by one a second while the test runs (slowly under the sanitizers): a
  // refusal comes as soon as hellos outpace that.
  int next = kNewIdsFirstAllowance;
  bool refused = false;
  for (; next < 2 * kNewIdsFirstAllowance && !refused; ++next) {
    auto link = f.connect();
    refused = !HubFixture::say(link, helloOf(next));
  }
  ASSERT_TRUE(refused);
  const std::size_t registered = f.registry.all().size();
  auto known = f.connect();
  EXPECT_TRUE(HubFixture::say(known, helloOf(0)));
  auto elsewhere = f.connect("10.0.0.10");
  EXPECT_TRUE(HubFixture::say(elsewhere, helloOf(next)));
  EXPECT_EQ(f.registry.all().size(), registered + 1);
}

TEST(AgentHubLeave, CleanUpsRunOnlyWhenTheCurrentConnectionLeaves) {
  HubFixture f;
  int departures = 0;
  f.hub.onDisconnect([&](AgentState& s) {
    EXPECT_FALSE(s.conn) << "runs once the record is offline";
    ++departures;
  });
  auto first = f.connect();
  ASSERT_TRUE(HubFixture::say(first, R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})"));
  auto second = f.connect();
  ASSERT_TRUE(HubFixture::say(second, R"({"t":"hello","id":"0123456789abcdef0123456789abcdef","host":"pc1"})"));
  first.session->onClose();
  EXPECT_EQ(departures, 0) << "a replaced link leaves nothing to clean up";
  second.session->onClose();
  EXPECT_EQ(departures, 1);
}

}  // namespace
