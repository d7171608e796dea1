// The protection steps against the Windows registry (under Wine in the Windows test run): the
// items land where Windows reads them, read back as locked, and "everything off" removes them
// while a restriction rule of someone else survives. Tools are not run here.
#include <gtest/gtest.h>

#include "agente/features/protections/protection_plan.h"
#include "agente/features/protections/protection_steps.h"
#include "agente/platform/child.h"
#include "agente/platform/processes.h"
#include "agente/platform/registry.h"
#include "agente/platform/tests/contract_target.h"

namespace tavelo::agente::features::protections {
namespace {

constexpr Hive kMachine = Hive::localMachine;

class NoTools final : public IProcesses {
 public:
  RunResult run(const RunSpec&) override { return {.started = true, .exitCode = 0}; }
  Result<std::unique_ptr<IChild>> startSelf(const std::vector<std::string>&) override {
    return Failure{"sem processos neste teste"};
  }
  std::vector<std::string> terminateByImage(const std::vector<std::string>&) override { return {}; }
};

class ProtectionsRegistry : public testing::Test {
 protected:
  void TearDown() override {
    apply({});
    reg.deleteTree(kMachine, theirs);
    reg.deleteTree(kMachine, kCodeIdentifiers);
  }

  // The camera's state goes in as the engine gives it.
  std::vector<std::string> apply(PlanInput in) {
    in.cameraApplied = cameraApplied;
    in.cameraLockedNow = contains(lockedNow(reg, largeDownloads), "camera");
    Plan plan = planProtections(in);
    largeDownloads = plan.largeDownloads;
    cameraApplied = plan.camera.value_or(cameraApplied);
    return applySteps(plan.steps, {reg, tools, target->platform().random});
  }

  std::unique_ptr<contract::ContractTarget> target = contract::makeContractTarget();
  IRegistry& reg = target->platform().registry;
  NoTools tools;
  bool largeDownloads = false;
  bool cameraApplied = false;
  const std::string theirs = std::string(kCodeIdentifiers) + "\\0\\Paths\\{tecnico}";
};

TEST_F(ProtectionsRegistry, ItemsLandAndEverythingOffRemovesOnlyOurs) {
  ASSERT_TRUE(reg.setString(kMachine, theirs, "Description", "regra do tecnico").ok);
  EXPECT_EQ(apply({.items = defaultItems()}), std::vector<std::string>{});
  EXPECT_EQ(lockedNow(reg, largeDownloads), defaultItems());
  std::vector<std::string> rules;
  ASSERT_TRUE(reg.subkeys(kMachine, std::string(kCodeIdentifiers) + "\\0\\Paths", rules).ok);
  EXPECT_EQ(rules.size(), 1u + 7u + 2u + 2u);  // theirs, exec, config, cmd

  EXPECT_EQ(apply({.items = {"powershell"}, .released = true}), std::vector<std::string>{});
  EXPECT_TRUE(lockedNow(reg, largeDownloads).empty()) << "a release lifts all but exec";

  EXPECT_EQ(apply({}), std::vector<std::string>{});
  EXPECT_TRUE(lockedNow(reg, largeDownloads).empty());
  std::string description;
  EXPECT_TRUE(reg.getString(kMachine, theirs, "Description", description).ok);
  EXPECT_EQ(description, "regra do tecnico");
  std::uint32_t value = 0;
  EXPECT_TRUE(reg.getDword(kMachine, std::string(kRemovableStorage) + "\\" + kUsbClasses[0], "Deny_Read", value).notFound);
}

}  // namespace
}  // namespace tavelo::agente::features::protections
