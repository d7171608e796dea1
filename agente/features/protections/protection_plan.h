#pragma once
// The pure half of the protections: from the items in force, the releases and the user's hive to
// the ordered steps that bring a notebook there. The executor (protection_steps.h) carries them
// out. An empty item list with no release plans "everything off".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agente/features/protections/protection_items.h"
#include "agente/platform/registry.h"

namespace tavelo::agente::features::protections {

inline constexpr const char* kStoreKey = "SOFTWARE\\Policies\\Microsoft\\WindowsStore";
inline constexpr const char* kAppInstallerKey = "SOFTWARE\\Policies\\Microsoft\\Windows\\AppInstaller";
inline constexpr const char* kCameraKey = "SOFTWARE\\Policies\\Microsoft\\Windows\\Camera";
inline constexpr const char* kExplorerPolicies = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
inline constexpr const char* kSystemPolicies = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
inline constexpr const char* kActiveDesktop = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\ActiveDesktop";
inline constexpr const char* kPersonalization = "SOFTWARE\\Policies\\Microsoft\\Windows\\Personalization";
inline constexpr const char* kNetworkConnections = "SOFTWARE\\Policies\\Microsoft\\Windows\\Network Connections";
inline constexpr const char* kRemovableStorage = "SOFTWARE\\Policies\\Microsoft\\Windows\\RemovableStorageDevices";
inline constexpr const char* kDesktopKey = "Control Panel\\Desktop";
inline constexpr const char* kCodeIdentifiers = "SOFTWARE\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers";
inline constexpr std::array<const char*, 3> kUsbClasses{
    "{53f5630d-b6bf-11d0-94f2-00a0c91efb8b}",
    "{6AC27878-A6FA-4155-BA85-F98F491D4F33}",
    "{F33FDC04-D1AC-4E8E-9A30-19BBD4B108AE}",
};

inline constexpr std::uint32_t kDisallowed = 0;
inline constexpr std::uint32_t kUnrestricted = 262144;

// A group of restriction path rules, known by its description.
struct RuleGroup {
  const char* description;
  std::uint32_t level;
  std::vector<const char*> paths;
};
// Every group this agent writes, the shortcut group last; a rule with another description is
// someone else's and is never touched.
const std::vector<RuleGroup>& ruleGroups();
inline constexpr const char* kExecRules = "Bloqueio escola";
inline constexpr const char* kCmdRules = "Bloqueio escola - CMD";
inline constexpr const char* kPowershellRules = "Bloqueio escola - PowerShell";

struct Step {
  enum class Op {
    setDword,       // hive, key, name, dword
    removeValue,    // hive, key, name (an absent value is no error)
    setString,      // hive, key, name, text
    restrictRules,  // groups: replace this agent's rules by these groups
    runTool,        // program, args: run hidden and waited for, outcome ignored
    removeFile,     // text: an absolute path, removed when it exists (logged), errors ignored
  };
  Op op;
  std::string label;  // "store", "config", ...: failures are reported as "label: error"
  Hive hive = Hive::localMachine;
  std::string key, name;
  std::uint32_t dword = 0;
  std::string text;
  std::vector<const RuleGroup*> groups;
  std::string program;
  std::vector<std::string> args;
};

struct PlanInput {
  Items items;                         // in force, as the teacher set them
  bool released = false;               // a general release runs
  bool usbReleased = false;            // a USB-only release runs
  std::optional<std::string> userSid;  // a checked SID whose hive is loaded; none: machine only
  std::optional<std::string> teacherWallpaper;  // the teacher's picture file, when there is one
  std::optional<std::string> defaultWallpaper;  // the system's default picture, when found
  bool cameraApplied = false;          // the camera state last applied (true: disabled)
  bool cameraLockedNow = false;        // the camera policy value in force now
  std::string systemRoot = "C:\\Windows";
};

struct Plan {
  std::vector<Step> steps;
  bool largeDownloads = false;  // the large-download sweep switch
  std::optional<bool> camera;   // the camera state applied by the steps, when they change it
};

// Whether `item` is enforced: in the list and no general release runs ("exec" stays through a
// release; "usb" also yields to a USB release).
bool itemOn(const PlanInput& in, std::string_view item);
Plan planProtections(const PlanInput& in);
// The wallpaper item's steps alone, as planProtections orders them.
std::vector<Step> planWallpaper(const PlanInput& in);
// Where an older classroom tool left its pieces.
struct LegacyPlaces {
  std::string systemRoot = "C:\\Windows";
  std::string publicDir;    // %PUBLIC%, empty when unknown
  std::string programData;  // %ProgramData%, empty when unknown
};
// Removes, once per service start, the scheduled tasks, tray script and shortcuts of an older
// classroom tool: tools run hidden and files removed where they exist; every outcome is ignored.
std::vector<Step> legacyCleanup(const LegacyPlaces& places);

// The items whose locks the shell shows, joined with ","; a change asks for a shell restart.
std::string shellSignature(const PlanInput& in);
// Whether a SID names an ordinary user's account ("S-1-5-21-" and decimal parts).
bool isUserSid(std::string_view sid);

}  // namespace tavelo::agente::features::protections
