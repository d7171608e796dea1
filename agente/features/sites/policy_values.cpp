#include "agente/features/sites/policy_values.h"

#include <algorithm>

#include "agente/platform/registry.h"
#include "base/files.h"
#include "base/strings.h"

namespace tavelo::agente::features::sites {

namespace {

constexpr Hive kHive = Hive::localMachine;

// The value name as a number when it is a plain decimal one.
std::optional<std::int64_t> numberOf(const std::string& name) {
  if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return parseInt(name);
}

bool owned(const std::string& name) {
  auto n = numberOf(name);
  return n && *n >= kFirstOwnedNumber;
}

void deleteKeyIfEmpty(IRegistry& registry, const char* key) {
  std::vector<std::string> values, subkeys;
  if (!registry.valueNames(kHive, key, values).ok || !values.empty()) return;
  if (!registry.subkeys(kHive, key, subkeys).ok || !subkeys.empty()) return;
  registry.deleteTree(kHive, key);
}

std::int64_t nextFreeNumber(IRegistry& registry, const char* key) {
  std::vector<std::string> names;
  registry.valueNames(kHive, key, names);
  std::int64_t highest = 0;
  for (const auto& name : names)
    if (auto n = numberOf(name)) highest = std::max(highest, *n);
  return highest + 1;
}

std::string recordNames(const std::filesystem::path& stateFile, const std::vector<std::string>& names) {
  std::string text;
  for (const auto& n : names) text += (text.empty() ? "" : " ") + n;
  if (auto ec = writeFileAtomic(stateFile, text, kModePublic)) return stateFile.filename().string() + ": " + ec.message();
  return "";
}

void forgetRecordedValues(IRegistry& registry, const char* key, const std::filesystem::path& stateFile) {
  auto recorded = readFile(stateFile, 1 << 20);
  if (!recorded) return;
  std::string names = *recorded;
  std::replace_if(names.begin(), names.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  for (const auto& name : split(names, ' '))
    if (!name.empty()) registry.deleteValue(kHive, key, name);
  std::error_code ec;
  std::filesystem::remove(stateFile, ec);
}

}  // namespace

void clearOwnedValues(IRegistry& registry, const char* key) {
  std::vector<std::string> names;
  if (!registry.valueNames(kHive, key, names).ok) return;
  for (const auto& name : names)
    if (owned(name)) registry.deleteValue(kHive, key, name);
  deleteKeyIfEmpty(registry, key);
}

std::string writeOwnedValues(IRegistry& registry, const char* key, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    RegResult r = registry.setString(kHive, key, std::to_string(kFirstOwnedNumber + i), values[i]);
    if (!r.ok) return "politica " + std::string(key) + ": " + r.error;
  }
  return "";
}

std::string applyFirefoxList(IRegistry& registry, const char* key, const std::filesystem::path& stateFile,
                             const std::vector<std::string>& entries) {
  forgetRecordedValues(registry, key, stateFile);
  clearOwnedValues(registry, key);
  if (entries.empty()) return "";
  std::vector<std::string> planned, written;
  const std::int64_t first = nextFreeNumber(registry, key);
  for (std::size_t i = 0; i < entries.size(); ++i) planned.push_back(std::to_string(first + static_cast<std::int64_t>(i)));
  if (auto error = recordNames(stateFile, planned); !error.empty()) return error;
  std::string failure;
  for (std::size_t i = 0; i < entries.size() && failure.empty(); ++i) {
    RegResult r = registry.setString(kHive, key, planned[i], entries[i]);
    if (r.ok) written.push_back(planned[i]);
    else failure = "politica " + std::string(key) + ": " + r.error;
  }
  if (auto error = recordNames(stateFile, written); failure.empty()) failure = error;
  return failure;
}

}  // namespace tavelo::agente::features::sites
