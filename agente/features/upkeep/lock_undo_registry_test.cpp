// The lock undo's registry steps against the Windows registry (under Wine in the Windows test
// run): after a full lock-down of the machine and the loaded profile only the USB values are
// left. Tools are not run here.
#include <gtest/gtest.h>

#include "agente/features/protections/protection_steps.h"
#include "agente/features/upkeep/loaded_profiles.h"
#include "agente/features/upkeep/undo_plan.h"
#include "agente/platform/platform.h"
#include "agente/platform/registry.h"
#include "agente/platform/tests/contract_target.h"

namespace tavelo::agente::features::upkeep {
namespace {

using protections::Step;

std::vector<Step> withoutTools(std::vector<Step> steps) {
  std::erase_if(steps, [](const Step& s) { return s.op == Step::Op::runTool; });
  return steps;
}

class LockUndoRegistry : public testing::Test {
 protected:
  void TearDown() override { apply(protections::planProtections({}).steps); }

  std::vector<std::string> apply(const std::vector<Step>& steps) {
    return protections::applySteps(withoutTools(steps), {reg, p.processes, p.random});
  }
  bool userValue(const std::string& sid, const char* key, const char* name) {
    std::uint32_t v = 0;
    return reg.getDword(Hive::users, sid + "\\" + key, name, v).ok;
  }

  std::unique_ptr<contract::ContractTarget> target = contract::makeContractTarget();
  Platform& p = target->platform();
  IRegistry& reg = p.registry;
};

TEST_F(LockUndoRegistry, OnlyTheUsbValuesAreLeft) {
  const auto sids = loadedUserSids(reg);
  ASSERT_FALSE(sids.empty()) << "the logged-on user's hive is loaded";
  const protections::Items everything(protections::kItemOrder.begin(), protections::kItemOrder.end());
  ASSERT_EQ(apply(protections::planProtections({.items = everything, .userSid = sids.front()}).steps),
            std::vector<std::string>{});
  ASSERT_TRUE(userValue(sids.front(), protections::kExplorerPolicies, "NoControlPanel"));

  for (int run = 0; run < 2; ++run) {
    const UndoPlan plan = planUndo({.userSids = sids});
    EXPECT_EQ(apply(plan.beforeSites), std::vector<std::string>{}) << run;
    EXPECT_EQ(apply(plan.afterSites), std::vector<std::string>{}) << run;
  }
  EXPECT_EQ(protections::lockedNow(reg, false), protections::Items{"usb"});
  EXPECT_FALSE(userValue(sids.front(), protections::kExplorerPolicies, "NoControlPanel"));
  EXPECT_FALSE(userValue(sids.front(), protections::kActiveDesktop, "NoChangingWallPaper"));
}

}  // namespace
}  // namespace tavelo::agente::features::upkeep
