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


}  // namespace
