// The program's role table: a given switch wins over the conditions, the first chosen role in
// table order runs, and a name has one owner.
#include <gtest/gtest.h>

#include "agente/platform/sim/sim_platform.h"
#include "agente/service/roles.h"
#include "base/one_owner.h"
#include "temp_dir.h"

namespace tavelo::agente {
namespace {

Role::Run exits(int status) {
  return [status](Platform&, const AgentOptions&) { return status; };
}

TEST(Roles, TheFirstChosenRoleInTableOrderRuns) {
  TempDir dir;
  auto owned = sim::makeSimPlatform(dir.path() / "standin");
  bool asService = false;
  RoleTable roles;
  roles.add({.name = "limpar-travas", .help = "desfaz", .run = exits(10)});
  roles.add({.name = "ajuda", .help = "pede ajuda", .run = exits(11)});
  roles.add({.name = "servico", .chosen = [&](Platform&) { return asService; }, .run = exits(12)});
  roles.add({.name = "modo teste", .run = exits(13)});

  struct Case {
    std::set<std::string> switches;
    bool asService;
    int status;
  } cases[] = {
      {{}, false, 13},
      {{}, true, 12},
      {{"ajuda"}, true, 11},
      {{"ajuda", "limpar-travas"}, false, 10},
  };
  for (const Case& c : cases) {
    asService = c.asService;
    EXPECT_EQ(roles.runChosen(owned->platform(), AgentOptions{.switches = c.switches}), c.status) << c.status;
  }
  const std::vector<RoleSwitch> switches = roles.switches();
  ASSERT_EQ(switches.size(), 2u);
  EXPECT_EQ(switches[0].name, "limpar-travas");
  EXPECT_EQ(switches[1].name, "ajuda");
  EXPECT_THROW(roles.add({.name = "ajuda", .help = "de novo", .run = exits(1)}), DuplicateOwner);
}

}  // namespace
}  // namespace tavelo::agente
