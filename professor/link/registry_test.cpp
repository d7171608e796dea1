#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_connection.h"
#include "temp_dir.h"
#include "professor/link/registry.h"
#include "proto/binary.h"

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
  ASSERT_FALSE(agent->sendFile("aula.pdf", std::make_shared<const std::string>(data)));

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

// A file read from disk goes with the size it had when its turn came, one chunk read at a time;
// one that cannot be sent writes nothing, and one that shrinks meanwhile never gets "fileend".
TEST(AgentSend, AFileFromDiskIsReadWhenItsTurnComes) {
  TempDir dir;
  const auto file = dir.path() / "aula.bin";
  std::ofstream(file, std::ios::binary) << std::string(600000, 'x');
  struct Case {
    const char* what;
    std::filesystem::path path;
    std::int64_t max;
    bool shrinks;
    std::size_t writes;  // filebegin, chunks, fileend
    bool fails;
  } cases[] = {
      {"whole", file, 600000, false, 5, false},
      {"over the cap", file, 599999, false, 0, true},
      {"missing", dir.path() / "nada.bin", 600000, false, 0, true},
      {"shrinks after it began", file, 600000, true, 1, true},
  };
  for (const Case& c : cases) {
    auto conn = std::make_shared<FakeConnection>();
    auto agent = onlineAgent(conn);
    std::optional<std::error_code> finished;
    conn->holdWrites(true);
    ASSERT_FALSE(agent->sendFile("aula.bin", std::make_unique<DiskSource>(c.path, c.max),
                                 [&](std::error_code ec) { finished = ec; }));
    if (c.shrinks) {
      ASSERT_TRUE(conn->waitForWritesStarted(1));
      std::filesystem::resize_file(file, 100);
    }
    conn->holdWrites(false);
    ASSERT_TRUE(finished.has_value()) << c.what;
    EXPECT_EQ(static_cast<bool>(*finished), c.fails) << c.what;
    const auto w = conn->written();
    EXPECT_EQ(w.size(), c.writes) << c.what;
    if (!w.empty()) EXPECT_EQ(w.front().payload, R"({"t":"filebegin","d":600000,"text":"aula.bin"})") << c.what;
    if (c.shrinks) std::ofstream(file, std::ios::binary) << std::string(600000, 'x');
  }
}

TEST(AgentSend, FailsOfflineWithoutWriting) {
  Agent agent("a1");
  EXPECT_EQ(agent.send(proto::command("block")).message(), "offline");
  EXPECT_EQ(agent.sendFile("x", std::make_shared<const std::string>("y")), SendError::offline);
  EXPECT_FALSE(agent.sendIfIdle("\x05jpeg"));
}

TEST(AgentSend, ShareFramesAreDroppedWhileAFileIsRunning) {
  auto conn = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(conn);
  conn->holdWrites(true);
  std::error_code finished = std::make_error_code(std::errc::interrupted);
  ASSERT_FALSE(agent->sendFile("grande.bin", std::make_shared<const std::string>(10, 'a'),
                               [&](std::error_code ec) { finished = ec; }));
  ASSERT_TRUE(conn->waitForWritesStarted(1));
  EXPECT_FALSE(agent->sendIfIdle("\x05" "frame"));
  conn->holdWrites(false);
  EXPECT_FALSE(finished);
  for (const auto& w : conn->written()) EXPECT_NE(w.payload, "\x05" "frame");
  EXPECT_TRUE(agent->sendIfIdle("\x05" "frame"));
}

TEST(AgentSend, CommandsGoOutBetweenTheChunksOfAFileWithoutWaitingForIt) {
  auto conn = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(conn);
  conn->holdWrites(true);
  ASSERT_FALSE(agent->sendFile("f", std::make_shared<const std::string>(proto::kChunkSize * 2, 'a')));
  ASSERT_TRUE(conn->waitForWritesStarted(1));
  EXPECT_FALSE(agent->send(proto::command("block")));  // queued at once, the file still in flight
  conn->holdWrites(false);
  auto w = conn->written();
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ(w[0].payload.rfind(R"({"t":"filebegin")", 0), 0u);
  EXPECT_EQ(w[1].payload, R"({"t":"cmd","c":"block"})");
  EXPECT_EQ(w[4].payload, R"({"t":"fileend","text":"f"})");
}

TEST(AgentSend, ANewConnectionGetsAFreshWriterAndTheOldQueueIsDropped) {
  auto old = std::make_shared<FakeConnection>();
  auto agent = onlineAgent(old);
  old->holdWrites(true);
  ASSERT_FALSE(agent->send(proto::command("a")));
  ASSERT_FALSE(agent->send(proto::command("b")));
  auto fresh = std::make_shared<FakeConnection>();
  agent->with([&](AgentState& s) { s.conn = fresh; });
  ASSERT_FALSE(agent->send(proto::command("c")));
  old->holdWrites(false);
  ASSERT_EQ(old->written().size(), 1u) << "only the write that was in flight";
  ASSERT_EQ(fresh->written().size(), 1u);
  EXPECT_EQ(fresh->written()[0].payload, R"({"t":"cmd","c":"c"})");
}

}  // namespace

TEST(Registry, MakesRoomByForgettingTheNotebookOfflineLongest) {
  Registry registry;
  const auto seenAt = [&](const std::string& id, int second, bool online) {
    registry.findOrCreate(id)->with([&](AgentState& s) {
      s.lastSeen = TimePoint(std::chrono::seconds(second));
      if (online) s.conn = std::make_shared<FakeConnection>();
    });
  };
  seenAt("live-longest", 1, true);  // online records are never chosen, however old
  seenAt("offline-old", 5, false);
  seenAt("offline-new", 9, false);
  ASSERT_EQ(registry.removeLongestOffline()->id(), "offline-old");
  ASSERT_EQ(registry.removeLongestOffline()->id(), "offline-new");
  EXPECT_EQ(registry.removeLongestOffline(), nullptr);
  EXPECT_EQ(registry.size(), 1u);
}
