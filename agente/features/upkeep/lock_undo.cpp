#include "agente/features/upkeep/lock_undo.h"

#include "agente/features/protections/protection_steps.h"
#include "agente/features/protections/wallpaper_files.h"
#include "agente/features/sites/sites_enforcer.h"
#include "agente/features/upkeep/loaded_profiles.h"
#include "agente/features/upkeep/undo_plan.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "base/log.h"
#include "base/utf8.h"

namespace tavelo::agente::features::upkeep {

namespace {

std::string systemRoot(IHost& host) {
  std::string root = host.env("SystemRoot");
  return root.empty() ? "C:\\Windows" : root;
}

void append(std::vector<std::string>& to, std::vector<std::string> more) {
  for (auto& item : more) to.push_back(std::move(item));
}

std::string joined(const std::vector<std::string>& failures) {
  std::string out;
  for (const auto& f : failures) out += (out.empty() ? "" : "; ") + f;
  return out;
}

}  // namespace

std::vector<std::string> undoLocks(Platform& p, const std::filesystem::path& dataDir) {
  const UndoPlan plan = planUndo({loadedUserSids(p.registry), protections::teacherWallpaper(dataDir), systemRoot(p.host)});
  const protections::StepTools tools{p.registry, p.processes, p.random};
  std::vector<std::string> failures = protections::applySteps(plan.beforeSites, tools);
  // An empty sites text takes off only what this agent applied, and nothing when it never did.
  if (std::string error = sites::SitesEnforcer(p, dataDir).receive(""); !error.empty()) failures.push_back("sites: " + error);
  append(failures, protections::applySteps(plan.afterSites, tools));
  return failures;
}

int runLockUndo(Platform& p, const std::filesystem::path& dataDir) {
  const std::vector<std::string> failures = undoLocks(p, dataDir);
  logging::logf("limpar travas: %s", failures.empty() ? "concluido" : escapeForLog(joined(failures)).c_str());
  return failures.empty() ? 0 : 1;
}

}  // namespace tavelo::agente::features::upkeep
