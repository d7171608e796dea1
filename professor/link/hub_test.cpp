#include <gtest/gtest.h>

#include "fake_connection.h"
#include "professor/link/hub.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
using tavelo::net::MessageKind;

namespace {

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
  static bool say(Open& o, const std::string& text) { return o.session->onMessage(text, MessageKind::text); }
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
  for (const char* first : {"nao json", R"({"t":"hb","id":"x"})", R"({"t":"hello"})", R"({"t":"hello","id":""})"}) {
    HubFixture f;
    auto link = f.connect();
    EXPECT_FALSE(HubFixture::say(link, first)) << first;
    EXPECT_TRUE(f.registry.all().empty());
  }
  HubFixture f;
  auto link = f.connect();
  EXPECT_FALSE(link.session->onMessage("\x01jpeg", MessageKind::binary));
}


TEST(AgentHubRead, HandsOwnedMessagesToTheirCapability) {
  HubFixture f;
  std::vector<std::string> seen;
  f.hub.onText("execout", [&](Agent&, AgentState&, const proto::Msg& m, const LinkInfo& link) {
    seen.push_back(m.Key + "@" + link.host);
  });
  f.hub.onBinary(4, [&](Agent&, std::string_view payload, const LinkInfo&) { seen.emplace_back(payload); });
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"n1","host":"pc1"})"));
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"execout","k":"job1"})"));
  ASSERT_TRUE(link.session->onMessage(std::string("\x04" "dados"), MessageKind::binary));
  EXPECT_EQ(seen, (std::vector<std::string>{"job1@pc1", "dados"}));
}

TEST(AgentHubRead, EveryHandlerOfATypeRunsInTheOrderItWasRegistered) {
  HubFixture f;
  std::vector<std::string> seen;
  for (const char* who : {"first", "second"}) {
    f.hub.onText("state", [&seen, who](Agent&, AgentState&, const proto::Msg&, const LinkInfo&) { seen.emplace_back(who); });
    f.hub.onBinary(4, [&seen, who](Agent&, std::string_view, const LinkInfo&) { seen.emplace_back(who); });
  }
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"n1","host":"pc1"})"));
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"state"})"));
  ASSERT_TRUE(link.session->onMessage(std::string("\x04" "x"), MessageKind::binary));
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST(AgentHubLeave, CleanUpsRunOnlyWhenTheCurrentConnectionLeaves) {
  HubFixture f;
  int departures = 0;
  f.hub.onDisconnect([&](AgentState& s) {
    EXPECT_FALSE(s.conn) << "runs once the record is offline";
    ++departures;
  });
  auto first = f.connect();
  ASSERT_TRUE(HubFixture::say(first, R"({"t":"hello","id":"n1","host":"pc1"})"));
  auto second = f.connect();
  ASSERT_TRUE(HubFixture::say(second, R"({"t":"hello","id":"n1","host":"pc1"})"));
  first.session->onClose();
  EXPECT_EQ(departures, 0) << "a replaced link leaves nothing to clean up";
  second.session->onClose();
  EXPECT_EQ(departures, 1);
}

}  // namespace
