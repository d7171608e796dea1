#pragma once
// Carries out planned protection steps through the platform layer, and reads back which items
// are really in force.
#include <string>
#include <vector>

#include "agente/features/protections/protection_plan.h"
#include "agente/platform/processes.h"
#include "agente/platform/random.h"
#include "agente/platform/registry.h"

namespace tavelo::agente::features::protections {

struct StepTools {
  IRegistry& registry;
  IProcesses& processes;
  IRandom& random;
};

// Runs every step, whatever fails on the way; answers "label: error" for the first failure of
// each label, in the order they happened.
std::vector<std::string> applySteps(const std::vector<Step>& steps, StepTools tools);

// The items in force on the machine now, in table order ("bigdl" when the sweep switch is on).
Items lockedNow(IRegistry& registry, bool largeDownloads);

}  // namespace tavelo::agente::features::protections
