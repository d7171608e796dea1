// The owned browser policy values against the Windows registry (under Wine in the Windows test
// run): values of others survive, Firefox entries are numbered after what is there and recorded.
#include <gtest/gtest.h>

#include <random>

#include "agente/features/sites/policy_values.h"
#include "agente/platform/registry.h"
#include "agente/platform/tests/contract_target.h"
#include "base/files.h"

namespace tavelo::agente::features::sites {
namespace {

constexpr Hive kHive = Hive::localMachine;

class PolicyValuesRegistry : public testing::Test {
 protected:
  void TearDown() override {
    reg.deleteTree(kHive, base);
    std::error_code ec;
    std::filesystem::remove(stateFile, ec);
  }

  std::vector<std::string> names() {
    std::vector<std::string> out;
    reg.valueNames(kHive, key.c_str(), out);
    return out;
  }
  std::string value(const std::string& name) {
    std::string out;
    reg.getString(kHive, key, name, out);
    return out;
  }

  std::unique_ptr<contract::ContractTarget> target = contract::makeContractTarget();
  IRegistry& reg = target->platform().registry;
  const std::string suffix = std::to_string(std::random_device{}());
  const std::string base = "Software\\TaveloPolicyTest" + suffix;
  const std::string key = base + "\\URLBlocklist";
  const std::filesystem::path stateFile = std::filesystem::temp_directory_path() / ("sites.firefox." + suffix);
};

TEST_F(PolicyValuesRegistry, OwnedValuesLeaveOthersAlone) {
  ASSERT_TRUE(reg.setString(kHive, key, "1", "admin.example").ok);
  ASSERT_EQ(writeOwnedValues(reg, key.c_str(), {"a.example", "b.example"}), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"1", "1000", "1001"}));
  EXPECT_EQ(value("1001"), "b.example");
  clearOwnedValues(reg, key.c_str());
  EXPECT_EQ(names(), (std::vector<std::string>{"1"}));
  ASSERT_TRUE(reg.deleteValue(kHive, key, "1").ok);
  clearOwnedValues(reg, key.c_str());
  std::vector<std::string> subkeys;
  EXPECT_TRUE(reg.subkeys(kHive, key, subkeys).notFound) << "an emptied key is removed";
}

TEST_F(PolicyValuesRegistry, FirefoxEntriesFollowTheHighestNumberAndAreRecorded) {
  ASSERT_TRUE(reg.setString(kHive, key, "5", "*://*.admin.example/*").ok);
  ASSERT_EQ(applyFirefoxList(reg, key.c_str(), stateFile, {"*://*.a.example/*", "*://*.b.example/*"}), "");
  EXPECT_EQ(value("6"), "*://*.a.example/*");
  EXPECT_EQ(value("7"), "*://*.b.example/*");
  EXPECT_EQ(readFile(stateFile).value_or(""), "6 7");
  ASSERT_EQ(applyFirefoxList(reg, key.c_str(), stateFile, {}), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"5"}));
  EXPECT_FALSE(std::filesystem::exists(stateFile));
}

}  // namespace
}  // namespace tavelo::agente::features::sites
