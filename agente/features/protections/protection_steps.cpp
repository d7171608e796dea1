#include "agente/features/protections/protection_steps.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "agente/platform/processes.h"
#include "agente/platform/random.h"
#include "agente/platform/registry.h"
#include "base/log.h"

namespace tavelo::agente::features::protections {

namespace {

constexpr Hive kMachine = Hive::localMachine;
constexpr std::array<std::uint32_t, 2> kLevels{kDisallowed, kUnrestricted};

std::string pathsKey(std::uint32_t level) { return std::string(kCodeIdentifiers) + "\\" + std::to_string(level) + "\\Paths"; }

bool ownDescription(const std::string& description) {
  const auto& groups = ruleGroups();
  return std::any_of(groups.begin(), groups.end(), [&](const RuleGroup& g) { return description == g.description; });
}

// The descriptions of the rules under one level, by rule key.
std::vector<std::pair<std::string, std::string>> rulesAt(IRegistry& registry, std::uint32_t level) {
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, std::string>> out;
  if (!registry.subkeys(kMachine, pathsKey(level), keys).ok) return out;
  for (const auto& key : keys) {
    std::string description;
    registry.getString(kMachine, pathsKey(level) + "\\" + key, "Description", description);
    out.emplace_back(key, description);
  }
  return out;
}

// Removes this agent's rules; answers how many rules of others are left.
std::size_t removeOwnRules(IRegistry& registry) {
  std::size_t others = 0;
  for (std::uint32_t level : kLevels)
    for (const auto& [key, description] : rulesAt(registry, level)) {
      if (ownDescription(description)) registry.deleteTree(kMachine, pathsKey(level) + "\\" + key);
      else ++others;
    }
  return others;
}

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" from 16 random bytes.
std::string ruleGuid(IRandom& random) {
  const std::string bytes = random.bytes(16);
  std::string out = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
    out += hex;
  }
  return out + "}";
}

std::string failure(const std::string& key, const RegResult& r) { return key + ": " + r.error; }

std::string writeRule(IRegistry& registry, IRandom& random, const RuleGroup& group, const char* path) {
  const std::string key = pathsKey(group.level) + "\\" + ruleGuid(random);
  RegResult r = registry.setExpandString(kMachine, key, "ItemData", path);
  if (r.ok) r = registry.setDword(kMachine, key, "SaferFlags", 0);
  if (r.ok) r = registry.setString(kMachine, key, "Description", group.description);
  return r.ok ? "" : failure(key, r);
}

// Replaces this agent's rules by `groups`; rules of others are left as they are. With no group
// and no rule of others left, the whole policy goes.
std::string restrictRules(const std::vector<const RuleGroup*>& groups, StepTools& t) {
  const std::size_t others = removeOwnRules(t.registry);
  if (groups.empty()) {
    if (others == 0) t.registry.deleteTree(kMachine, kCodeIdentifiers);
    return "";
  }
  constexpr std::pair<const char*, std::uint32_t> policy[] = {
      {"DefaultLevel", kUnrestricted}, {"TransparentEnabled", 1}, {"PolicyScope", 1}, {"AuthenticodeEnabled", 0}};
  for (const auto& [name, value] : policy)
    if (RegResult r = t.registry.setDword(kMachine, kCodeIdentifiers, name, value); !r.ok)
      return failure(kCodeIdentifiers, r);
  std::string first;
  for (const RuleGroup* group : groups)
    for (const char* path : group->paths)
      if (std::string error = writeRule(t.registry, t.random, *group, path); first.empty()) first = error;
  return first;
}

std::string runStep(const Step& s, StepTools& t) {
  RegResult r{true};
  switch (s.op) {
    case Step::Op::setDword: r = t.registry.setDword(s.hive, s.key, s.name, s.dword); break;
    case Step::Op::setString: r = t.registry.setString(s.hive, s.key, s.name, s.text); break;
    case Step::Op::removeValue:
      r = t.registry.deleteValue(s.hive, s.key, s.name);
      if (r.notFound) r = {true};
      break;
    case Step::Op::restrictRules: return restrictRules(s.groups, t);
    case Step::Op::removeFile: {
      // Only a full path of this system: a Windows path read elsewhere names nothing here.
      const std::filesystem::path file(s.text);
      std::error_code ec;
      if (file.is_absolute() && std::filesystem::remove(file, ec))
        logging::logf("protecao: removido item antigo %s", s.text.c_str());
      return "";
    }
    case Step::Op::runTool: {
      RunSpec job{.program = s.program, .args = s.args, .timeLimit = std::chrono::minutes(2)};
      (void)t.processes.run(job);  // the registry tells what is in force, not the tool's outcome
      return "";
    }
  }
  return r.ok ? "" : failure(s.key, r);
}

bool hasDword(IRegistry& registry, const std::string& key, const char* name, std::uint32_t expected) {
  std::uint32_t value = 0;
  return registry.getDword(kMachine, key, name, value).ok && value == expected;
}

bool hasRuleGroup(const std::vector<std::pair<std::string, std::string>>& rules, const char* description) {
  return std::any_of(rules.begin(), rules.end(), [&](const auto& rule) { return rule.second == description; });
}

}  // namespace

std::vector<std::string> applySteps(const std::vector<Step>& steps, StepTools tools) {
  std::vector<std::string> failures, failedLabels;
  for (const Step& s : steps) {
    std::string error = runStep(s, tools);
    if (error.empty() || std::find(failedLabels.begin(), failedLabels.end(), s.label) != failedLabels.end()) continue;
    failedLabels.push_back(s.label);
    failures.push_back(s.label + ": " + error);
  }
  return failures;
}

Items lockedNow(IRegistry& registry, bool largeDownloads) {
  const auto rules = rulesAt(registry, kDisallowed);
  const std::string usbKey = std::string(kRemovableStorage) + "\\" + kUsbClasses[0];
  const bool locked[] = {
      hasDword(registry, kStoreKey, "RemoveWindowsStore", 1),
      hasDword(registry, kCameraKey, "AllowCamera", 0),
      hasDword(registry, kExplorerPolicies, "NoControlPanel", 1),
      hasDword(registry, kActiveDesktop, "NoChangingWallPaper", 1),
      hasDword(registry, kPersonalization, "NoChangingLockScreen", 1),
      hasRuleGroup(rules, kExecRules),
      hasRuleGroup(rules, kCmdRules),
      hasRuleGroup(rules, kPowershellRules),
      hasDword(registry, kNetworkConnections, "NC_ShowSharedAccessUI", 0),
      largeDownloads,
      hasDword(registry, usbKey, "Deny_Read", 1),
  };
  Items out;
  for (std::size_t i = 0; i < kItemOrder.size(); ++i)
    if (locked[i]) out.emplace_back(kItemOrder[i]);
  return out;
}

}  // namespace tavelo::agente::features::protections
