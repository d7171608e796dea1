#include <gtest/gtest.h>

#include <utility>

#include "base/files.h"
#include "professor/features/audio/audio.h"
#include "professor/features/screens/screen_slots.h"
#include "professor/link/known_machines.h"
#include "temp_dir.h"

using namespace tavelo;
using namespace tavelo::professor;
namespace fs = std::filesystem;

namespace {

TEST(KnownMachines, WritesEveryKeyAndReadsItBack) {
  auto a = std::make_shared<Agent>("id-a");
  a->with([](AgentState& s) {
    s.info.Host = "pc1";
    s.info.User = "ana";
    s.info.Via = "Ethernet";
    s.info.Macs = {"00:11:22:33:44:55"};
    s.ip = "10.0.0.5";
    s.lastSeen = TimePoint(std::chrono::seconds(1700000000));
  });
  auto b = std::make_shared<Agent>("id-b");
  const std::string text = formatMachines({a, b});
  EXPECT_EQ(text,
            "{\n  \"id-a\": {\n    \"host\": \"pc1\",\n    \"via\": \"Ethernet\",\n    \"user\": \"ana\",\n"
            "    \"ip\": \"10.0.0.5\",\n    \"macs\": [\n      \"00:11:22:33:44:55\"\n    ],\n    \"seen\": 1700000000\n  },\n"
            "  \"id-b\": {\n    \"host\": \"\",\n    \"via\": \"\",\n    \"user\": \"\",\n    \"ip\": \"\",\n"
            "    \"macs\": null,\n    \"seen\": 0\n  }\n}");

  auto loaded = parseMachines(text);
  ASSERT_EQ(loaded.size(), 2u);
  loaded[0]->with([](AgentState& s) {
    EXPECT_EQ(s.info.ID, "id-a");
    EXPECT_EQ(s.info.Host, "pc1");
    EXPECT_EQ(s.info.Macs, std::vector<std::string>{"00:11:22:33:44:55"});
    EXPECT_EQ(s.ip, "10.0.0.5");
    EXPECT_EQ(s.lastSeen, TimePoint(std::chrono::seconds(1700000000)));
    EXPECT_FALSE(s.conn);
    // A loaded record starts with every capability's defaults: capture in thumbnails, volume unknown.
    EXPECT_EQ(std::as_const(s).slot<ScreenSlot>().mode, "thumb");
    EXPECT_EQ(std::as_const(s).slot<AudioSlot>().volume, -1);
    EXPECT_TRUE(s.info.Ver.empty());
  });
  EXPECT_TRUE(parseMachines("nao e json").empty());
}

TEST(KnownMachines, ASeenTimeBeyondTheClockReadsAsNeverSeen) {
  const auto agents = parseMachines(R"({"a": {"host": "pc1", "seen": 99999999999999}, "b": {"seen": -99999999999999}})");
  ASSERT_EQ(agents.size(), 2u);
  for (const AgentPtr& agent : agents) agent->with([](AgentState& s) { EXPECT_EQ(s.lastSeen, TimePoint{}); });
  agents[0]->with([](AgentState& s) { EXPECT_EQ(s.info.Host, "pc1"); });
}

TEST(KnownMachines, FoldsSavesAskedWhileOneIsPending) {
  TempDir dir;
  Registry registry;
  std::vector<std::function<void()>> queued;
  KnownMachines machines(dir.path() / "maquinas.json", registry, [&](std::function<void()> fn) { queued.push_back(fn); });
  registry.findOrCreate("x");
  machines.saveSoon();
  machines.saveSoon();
  ASSERT_EQ(queued.size(), 1u);
  registry.findOrCreate("y");  // changed before the save ran: the save sees it
  queued[0]();
  EXPECT_NE(readFile(dir.path() / "maquinas.json")->find("\"y\""), std::string::npos);
  machines.saveSoon();
  EXPECT_EQ(queued.size(), 2u);

  Registry reloaded;
  KnownMachines again(dir.path() / "maquinas.json", reloaded, [](std::function<void()> fn) { fn(); });
  again.load();
  EXPECT_EQ(reloaded.all().size(), 2u);
}

}  // namespace
