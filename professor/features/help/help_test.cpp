#include <gtest/gtest.h>

#include "professor/features/help/help.h"
#include "professor_console.h"

using namespace tavelo;
using namespace tavelo::professor;
using namespace std::chrono_literals;

namespace {

TEST(ApiCmd, HelpclearClearsTheFlagAndSendsNothing) {
  Room<> f;
  for (const char* id : {"a1", "a2", "a3"}) f.agent(id)->with([](AgentState& s) { s.slot<HelpSlot>().asked = true; });
  EXPECT_EQ(bodyOf(f.post("/api/cmd", R"({"t":"cmd","c":"helpclear","ids":["a1","zz"],"id":"a3"})")), "ok");
  auto help = [&](const char* id) { return f.agent(id)->with([](AgentState& s) { return s.slot<HelpSlot>().asked; }); };
  EXPECT_FALSE(help("a1"));
  EXPECT_TRUE(help("a2"));
  EXPECT_FALSE(help("a3"));
  EXPECT_TRUE(f.written("a1").empty());
  EXPECT_TRUE(f.kernels.usage.snapshot().empty());
}

TEST(HelpRequest, AnnouncedOnceUntilClearedOrAfterThePause) {
  const TimePoint t0 = Clock::now();
  struct Case {
    const char* name;
    bool clearedBetween;
    std::chrono::seconds second;
    TimePoint expectedAt;
  };
  const Case cases[] = {
      {"repeated at once", false, 1s, t0},
      {"repeated just before the pause", false, 59s, t0},
      {"repeated after the pause", false, 60s, t0 + 60s},
      {"asked again after a clear", true, 1s, t0 + 1s},
  };
  for (const Case& c : cases) {
    HelpSlot help;
    noteHelpRequest(help, t0);
    if (c.clearedBetween) help.asked = false;
    noteHelpRequest(help, t0 + c.second);
    EXPECT_TRUE(help.asked) << c.name;
    EXPECT_EQ(help.at, c.expectedAt) << c.name;
  }
}

}  // namespace
