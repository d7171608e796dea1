#include <gtest/gtest.h>

#include <thread>

#include "base/files.h"
#include "fake_connection.h"
#include "professor/agent_hub.h"
#include "professor/agents.h"
#include "professor/maquinas.h"
#include "proto/binary.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
using tavelo::net::MessageKind;

namespace {

AgentPtr onlineAgent(const std::shared_ptr<FakeConnection>& conn) {
  auto agent = std::make_shared<Agent>("a1");
  agent->with([&](AgentState& s) { s.conn = conn; });
  return agent;
}

struct ChunkCase {
  std::size_t size;
  std::vector<std::size_t> chunks;
};

class SendFileChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(SendFileChunks, SplitsIntoWholeChunksBetweenBeginAndEnd) {
  auto conn = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(conn);
  std::string data(GetParam().size, 'x');
  if (!data.empty()) data.back() = 'z';
  ASSERT_FALSE(agent->sendFile("aula.pdf", data));

  auto w = conn->written();
  ASSERT_EQ(w.size(), GetParam().chunks.size() + 2);
  const std::string d = data.empty() ? "" : ",\"d\":" + std::to_string(data.size());
  EXPECT_EQ(w.front().payload, "{\"t\":\"filebegin\"" + d + ",\"text\":\"aula.pdf\"}");
  EXPECT_EQ(w.back().payload, R"({"t":"fileend","text":"aula.pdf"})");
  std::string joined;
  for (std::size_t i = 0; i < GetParam().chunks.size(); ++i) {
    const auto& chunk = w[i + 1];
    EXPECT_EQ(chunk.kind, MessageKind::binary);
    EXPECT_EQ(chunk.payload[0], static_cast<char>(proto::BinKind::fileChunk));
    EXPECT_EQ(chunk.payload.size() - 1, GetParam().chunks[i]);
    joined += chunk.payload.substr(1);
  }
  EXPECT_EQ(joined, data);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SendFileChunks,
                         ::testing::Values(ChunkCase{0, {}}, ChunkCase{262144, {262144}},
                                           ChunkCase{262145, {262144, 1}}, ChunkCase{600000, {262144, 262144, 75712}}));

TEST(AgentSend, FailsOfflineWithoutWriting) {
  Agent agent("a1");
  EXPECT_EQ(agent.send(proto::command("block")).message(), "offline");
  EXPECT_EQ(agent.sendFile("x", "y"), SendError::offline);
  EXPECT_FALSE(agent.sendShareFrame("\x05jpeg"));
}

TEST(AgentSend, ShareFramesAreDroppedWhileAFileIsRunning) {
  auto conn = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(conn);
  conn->holdWrites(true);
  std::thread transfer([&] { agent->sendFile("grande.bin", std::string(10, 'a')); });
  ASSERT_TRUE(conn->waitForWritesStarted(1));
  EXPECT_FALSE(agent->sendShareFrame("\x05" "frame"));
  conn->holdWrites(false);
  transfer.join();
  for (const auto& w : conn->written()) EXPECT_NE(w.payload, "\x05" "frame");
  EXPECT_TRUE(agent->sendShareFrame("\x05" "frame"));
}

TEST(AgentSend, NothingComesBetweenTheMessagesOfAFile) {
  auto conn = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(conn);
  conn->holdWrites(true);
  std::thread transfer([&] { agent->sendFile("f", std::string(proto::kChunkSize * 2, 'a')); });
  ASSERT_TRUE(conn->waitForWritesStarted(1));
  std::thread command([&] { agent->send(proto::command("block")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  conn->holdWrites(false);
  transfer.join();
  command.join();
  auto w = conn->written();
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[3].payload, R"({"t":"fileend","text":"f"})");
  EXPECT_EQ(w[4].payload, R"({"t":"cmd","c":"block"})");
}

// The hub with its background work run inline.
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

TEST(AgentHubHello, RegistersSendsTheModeAndSavesTheNotebook) {
  HubFixture f;
  auto link = f.connect("10.0.0.9");
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"abc123","host":"pc1","user":"ana","adm":true,"ver":"1.33"})"));
  auto agent = f.registry.find("abc123");
  ASSERT_TRUE(agent);
  agent->with([&](AgentState& s) {
    EXPECT_EQ(s.conn, link.conn);
    EXPECT_EQ(s.ip, "10.0.0.9");
    EXPECT_EQ(s.info.User, "ana");
    EXPECT_TRUE(s.stuAdm);
  });
  auto w = link.conn->written();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].payload, R"({"t":"mode","m":"thumb"})");
  EXPECT_NE(readFile(f.dir.path() / "maquinas.json")->find("\"abc123\""), std::string::npos);
}

TEST(AgentHubHello, AReconnectReplacesTheOldLinkWithoutGoingOffline) {
  HubFixture f;
  auto first = f.connect();
  ASSERT_TRUE(HubFixture::say(first, R"({"t":"hello","id":"n1","host":"pc1"})"));
  auto agent = f.registry.find("n1");
  agent->with([](AgentState& s) { s.mode = "live"; });
  ASSERT_TRUE(HubFixture::say(first, R"({"t":"state","b":true})"));

  auto second = f.connect();
  ASSERT_TRUE(HubFixture::say(second, R"({"t":"hello","id":"n1","host":"pc1"})"));
  EXPECT_TRUE(first.conn->closed());
  first.session->onClose();  // the old link ends after the new one took over
  agent->with([&](AgentState& s) {
    EXPECT_EQ(s.conn, second.conn);
    EXPECT_TRUE(s.blocked);
  });
  EXPECT_EQ(second.conn->written().at(0).payload, R"({"t":"mode","m":"live"})");

  second.session->onClose();
  agent->with([](AgentState& s) {
    EXPECT_FALSE(s.conn);
    EXPECT_FALSE(s.blocked);
  });
}

TEST(AgentHubRead, StoresWhatTheNotebookReports) {
  HubFixture f;
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"n1","host":"pc1","user":"ana","ed":"Home"})"));
  auto agent = f.registry.find("n1");
  for (const char* m : {R"({"t":"state","b":true,"user":"","adm":true})", R"({"t":"audio","b":true,"d":40})",
                        R"({"t":"policy","text":"usb,camera","d":99,"b":true,"k":"x12"})", R"({"t":"help"})",
                        R"({"t":"windows","list":[{"p":"a.exe","w":"A","f":true}]})", "{invalido", R"({"t":"novo"})"})
    EXPECT_TRUE(HubFixture::say(link, m)) << m;
  agent->with([](AgentState& s) {
    EXPECT_TRUE(s.blocked);
    EXPECT_EQ(s.info.User, "ana") << "an empty user changes only the block flag";
    EXPECT_FALSE(s.stuAdm);
    EXPECT_TRUE(s.muted);
    EXPECT_EQ(s.vol, 40);
    EXPECT_EQ(s.polItems, "usb,camera");
    EXPECT_EQ(s.polUntil, 99);
    EXPECT_TRUE(s.polOn);
    EXPECT_EQ(s.usbUntil, 0) << "a non-numeric k reads as 0";
    EXPECT_TRUE(s.help);
    ASSERT_EQ(s.wins.size(), 1u);
    EXPECT_EQ(s.wins[0].P, "a.exe");
  });
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"state","b":false,"user":"bia","adm":true,"ed":"Pro"})"));
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"policy","k":"1700000000"})"));
  agent->with([](AgentState& s) {
    EXPECT_EQ(s.info.User, "bia");
    EXPECT_TRUE(s.stuAdm);
    EXPECT_EQ(s.info.Ed, "Pro");
    EXPECT_EQ(s.usbUntil, 1700000000);
  });
}

TEST(AgentHubRead, KeepsTheLatestFrameAndIgnoresTinyBinaries) {
  HubFixture f;
  auto link = f.connect();
  ASSERT_TRUE(HubFixture::say(link, R"({"t":"hello","id":"n1"})"));
  EXPECT_TRUE(link.session->onMessage("\x01", MessageKind::binary));
  EXPECT_TRUE(link.session->onMessage(std::string("\x01jpeg1"), MessageKind::binary));
  EXPECT_TRUE(link.session->onMessage(std::string("\x09zz"), MessageKind::binary));
  f.registry.find("n1")->with([](AgentState& s) {
    ASSERT_TRUE(s.frame);
    EXPECT_EQ(*s.frame, "jpeg1");
  });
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

}  // namespace
