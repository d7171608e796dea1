#pragma once
// The notebook's protection policy: the teacher's items, the releases, the user whose hive is
// locked too, and one application at a time that brings the machine to the state they ask for.
// Callers come from separate tasks (console commands, the helper, the expiry check, start-up);
// an application asked for while another runs is folded into one more run afterwards, so the
// last requested state always wins and the registry never sees two applications at once.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "agente/features/protections/policy_store.h"
#include "agente/features/protections/protection_plan.h"
#include "agente/platform/platform.h"
#include "proto/protections.h"

namespace tavelo::agente::features::protections {

// Where the engine's effects go: the console, the student's toasts, the shell.
struct PolicyOutputs {
  std::function<void(const proto::PolicyReport&)> report;
  std::function<void(const std::string& key, const std::string& parameter)> toast;
  std::function<void()> refreshShell;
};

inline constexpr int kDefaultReleaseMinutes = 15;
inline constexpr int kMaxReleaseMinutes = 120;
// Minutes below 1 become 15, above 120 become 120.
int clampMinutes(std::int64_t minutes);

class PolicyEngine {
 public:
  PolicyEngine(Platform& platform, const std::filesystem::path& dataDir, PolicyOutputs outputs);

  // The stored state as a service start sees it (releases ended); before anything else.
  void load();
  // Brings the machine to the state the items and releases ask for, then reports it.
  void apply(const std::string& reason);
  // The teacher's item list, as the console sends it.
  void setItems(std::string_view text);
  void lock(const std::string& reason);
  void release(std::int64_t minutes, const std::string& reason);
  void releaseUsb(std::int64_t minutes);
  // Ends the releases whose time is up; called every few seconds.
  void checkExpiry();
  // The logged-on user's SID, already checked; empty for none (machine-wide settings only).
  // True when it changed, counting the first one given as a change.
  bool setUserSid(std::string sid);
  // The wallpaper item's values alone, for the lock as it is in force now (the teacher's picture
  // changed); the failures as "item: error" joined with "; ", "" when none.
  std::string applyWallpaper();

  // A toast for the student.
  void notify(const std::string& key, const std::string& parameter = "") { out_.toast(key, parameter); }

  proto::PolicyReport report();
  void sendReport();
  bool largeDownloads() const { return largeDownloads_; }
  PolicyState state();

 private:
  void applyOnce(const std::string& reason);
  PlanInput planInput(const PolicyState& state, std::int64_t now);
  std::optional<std::string> userRoot(const std::string& sid);
  std::int64_t now();
  void save(const PolicyState& state);

  Platform& p_;
  const std::filesystem::path dataDir_;
  PolicyStore store_;
  PolicyOutputs out_;
  std::atomic<bool> largeDownloads_{false};
  std::atomic<bool> legacyRemoved_{false};  // the older tool's pieces, once per process

  std::mutex mu_;  // the policy mutex: state_, sid_, signature_; never held while applying
  PolicyState state_;
  std::string sid_;
  bool sidKnown_ = false;  // a hello has set sid_ at least once
  std::optional<std::string> signature_;  // of the last application in this process

  std::mutex stepsMu_;  // one set of registry steps at a time; taken after the others
  std::mutex applyMu_;  // guards the fields below
  bool applying_ = false;
  std::optional<std::string> pendingReason_;
};

}  // namespace tavelo::agente::features::protections
