#include "agente/features/upkeep/undo_plan.h"
#include "agente/platform/registry.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tavelo::agente::features::upkeep {

namespace {

using protections::PlanInput;
using protections::Step;

// The machine's labels in the order the undo takes them; "usb" is left out on purpose.
constexpr std::array<std::string_view, 7> kMachineOrder{
    "store", "lockscreen", "hotspot", "camera", "restricao de programas", "config", "wallpaper",
};
constexpr std::size_t kFirstAfterSites = 5;

std::size_t rank(const Step& s) {
  return static_cast<std::size_t>(std::find(kMachineOrder.begin(), kMachineOrder.end(), s.label) - kMachineOrder.begin());
}

// Every item off through the protections' own planner, so that the values, the rule ownership
// and the wallpaper rule are the ones the locks were made with. The camera is switched back on
// whatever state was recorded: the undo cannot know who turned it off.
PlanInput everythingOff(const UndoInput& in) {
  PlanInput off;
  off.cameraApplied = true;
  off.cameraLockedNow = true;
  off.teacherWallpaper = in.teacherWallpaper;
  off.systemRoot = in.systemRoot;
  return off;
}

std::vector<Step> machineSteps(const UndoInput& in) {
  std::vector<Step> steps = protections::planProtections(everythingOff(in)).steps;
  std::erase_if(steps, [](const Step& s) { return rank(s) == kMachineOrder.size(); });
  std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return rank(a) < rank(b); });
  return steps;
}

std::vector<Step> userSteps(const UndoInput& in, const std::string& sid) {
  PlanInput off = everythingOff(in);
  off.userSid = sid;
  std::vector<Step> steps = protections::planProtections(off).steps;
  std::erase_if(steps, [](const Step& s) { return s.hive != Hive::users; });
  for (Step& s : steps) s.label += " " + sid;
  return steps;
}

}  // namespace

UndoPlan planUndo(const UndoInput& in) {
  UndoPlan plan;
  for (Step& s : machineSteps(in)) (rank(s) < kFirstAfterSites ? plan.beforeSites : plan.afterSites).push_back(std::move(s));
  for (const std::string& sid : in.userSids) {
    if (!protections::isUserSid(sid)) continue;
    for (Step& s : userSteps(in, sid)) plan.afterSites.push_back(std::move(s));
  }
  return plan;
}

}  // namespace tavelo::agente::features::upkeep
