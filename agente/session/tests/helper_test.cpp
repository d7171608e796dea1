// The session helper's dispatch: every capability registered for a message runs, in the order
// of registration; what nobody registered is ignored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agente/platform/sim/sim_platform.h"
#include "agente/session/helper.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

TEST(Helper, RunsEveryHandlerOfAMessageInRegistrationOrder) {
  TempDir dir;
  auto owned = sim::makeSimPlatform(dir.path());
  Helper helper(owned->platform(), std::make_shared<ipc::Conn>(ipc::Socket{}));
  std::vector<std::string> seen;
  helper.onCommand("closewin", [&](const proto::Msg&) { seen.push_back("notices"); });
  helper.onCommand("closewin", [&](const proto::Msg&) { seen.push_back("windows"); });
  helper.onMessage("key", [&](const proto::Msg& m) { seen.push_back("key " + m.Text); });
  helper.onBinary(proto::BinKind::fileChunk, [&](std::string_view data) { seen.push_back("binary " + std::string(data)); });

  helper.handleFrame({ipc::Kind::json, R"({"t":"cmd","c":"closewin"})"});
  helper.handleFrame({ipc::Kind::json, R"({"t":"key","text":"a"})"});
  helper.handleFrame({ipc::Kind::json, R"({"t":"cmd","c":"nada"})"});
  helper.handleFrame({ipc::Kind::binary, std::string("\x03" "chunk", 6)});
  helper.handleFrame({ipc::Kind::binary, std::string("\x04" "x", 2)});
  EXPECT_EQ(seen, (std::vector<std::string>{"notices", "windows", "key a", "binary chunk"}));
}

TEST(Helper, FollowsTheConsoleLinkTheServiceReports) {
  TempDir dir;
  auto owned = sim::makeSimPlatform(dir.path());
  Helper helper(owned->platform(), std::make_shared<ipc::Conn>(ipc::Socket{}));
  EXPECT_FALSE(helper.serviceConnected());
  helper.handleFrame({ipc::Kind::json, R"({"t":"conn","b":true})"});
  EXPECT_TRUE(helper.serviceConnected());
  helper.handleFrame({ipc::Kind::json, R"({"t":"conn"})"});
  EXPECT_FALSE(helper.serviceConnected());
}

}  // namespace
}  // namespace tavelo::agente
