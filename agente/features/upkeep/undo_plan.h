#pragma once
// The pure half of the lock undo: which registry steps take off every lock of the protections,
// for the machine and for each loaded user profile, in the order the undo runs them. The site
// blocking is undone between the two halves by the sites' own code (lock_undo.h).
#include <optional>
#include <string>
#include <vector>

#include "agente/features/protections/protection_plan.h"

namespace tavelo::agente::features::upkeep {

struct UndoInput {
  std::vector<std::string> userSids;            // loaded profiles (HKEY_USERS sub-keys), unchecked
  std::optional<std::string> teacherWallpaper;  // kept in force for each user while the file exists
  std::string systemRoot = "C:\\Windows";
};

struct UndoPlan {
  std::vector<protections::Step> beforeSites;  // store, lock screen, hotspot, camera, restriction rules
  std::vector<protections::Step> afterSites;   // config and wallpaper: the machine, then each user
};

// The USB storage lock is never among the steps; a name that is not an ordinary user's SID
// ("_Classes" hives, service accounts) gets no step.
UndoPlan planUndo(const UndoInput& in);

}  // namespace tavelo::agente::features::upkeep
