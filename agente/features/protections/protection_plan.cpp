#include "agente/features/protections/protection_plan.h"
#include "agente/platform/registry.h"

#include <algorithm>

namespace tavelo::agente::features::protections {

namespace {

constexpr const char* kCameraScript =
    "$ErrorActionPreference='SilentlyContinue'; Get-PnpDevice | Where-Object { ($_.Class -eq 'Camera' -or "
    "$_.Class -eq 'Image') -and $_.Present } | ForEach-Object { %s -InstanceId $_.InstanceId -Confirm:$false }";

// Where a step writes: the machine root, or the user's hive under HKEY_USERS.
struct Root {
  Hive hive;
  std::string prefix;

  std::string key(std::string_view sub) const { return prefix.empty() ? std::string(sub) : prefix + "\\" + std::string(sub); }
};

class Planner {
 public:
  explicit Planner(const PlanInput& in) : in_(in) {
    roots_.push_back({Hive::localMachine, ""});
    if (in.userSid) roots_.push_back({Hive::users, *in.userSid});
  }

  Plan run() {
    store();
    config();
    wallpaper();
    lockscreen();
    hotspot();
    usb();
    plan_.largeDownloads = itemOn(in_, "bigdl");
    rules();
    camera();
    return std::move(plan_);
  }

  std::vector<Step> wallpaperOnly() {
    wallpaper();
    return std::move(plan_.steps);
  }

 private:
  // The locked value when `on`, else its removal.
  void dword(const char* label, const Root& root, const char* key, const char* name, std::uint32_t locked, bool on) {
    Step s{on ? Step::Op::setDword : Step::Op::removeValue, label};
    s.hive = root.hive;
    s.key = root.key(key);
    s.name = name;
    s.dword = locked;
    add(std::move(s));
  }
  void text(const char* label, const Root& root, const char* key, const char* name, std::string value) {
    Step s{Step::Op::setString, label};
    s.hive = root.hive;
    s.key = root.key(key);
    s.name = name;
    s.text = std::move(value);
    add(std::move(s));
  }
  void removal(const char* label, const Root& root, const char* key, const char* name) { dword(label, root, key, name, 0, false); }
  void tool(const char* label, std::string program, std::vector<std::string> args) {
    Step s{Step::Op::runTool, label};
    s.program = std::move(program);
    s.args = std::move(args);
    add(std::move(s));
  }
  void add(Step s) { plan_.steps.push_back(std::move(s)); }

  const Root& machine() const { return roots_.front(); }
  bool on(std::string_view item) const { return itemOn(in_, item); }
  std::string system32(std::string_view program) const { return in_.systemRoot + "\\System32\\" + std::string(program); }
  std::string powershell() const { return system32("WindowsPowerShell\\v1.0\\powershell.exe"); }

  void store() {
    dword("store", machine(), kStoreKey, "RemoveWindowsStore", 1, on("store"));
    dword("store", machine(), kAppInstallerKey, "EnableAppInstaller", 0, on("store"));
  }

  void config() {
    for (const Root& root : roots_) {
      for (const char* name : {"NoControlPanel", "NoAddPrinter", "NoDeletePrinter", "NoSetTaskbar"})
        dword("config", root, kExplorerPolicies, name, 1, on("config"));
      dword("config", root, kSystemPolicies, "DisableRegistryTools", 1, on("config"));
    }
  }

  void wallpaper() {
    for (const Root& root : roots_) dword("wallpaper", root, kActiveDesktop, "NoChangingWallPaper", 1, on("wallpaper"));
    if (roots_.size() < 2) return;
    const Root& user = roots_.back();
    if (in_.teacherWallpaper) {
      text("wallpaper", user, kSystemPolicies, "Wallpaper", *in_.teacherWallpaper);
      text("wallpaper", user, kSystemPolicies, "WallpaperStyle", "4");
      text("wallpaper", user, kDesktopKey, "WallpaperStyle", "10");
      text("wallpaper", user, kDesktopKey, "TileWallpaper", "0");
    } else if (on("wallpaper")) {
      if (!in_.defaultWallpaper) return;
      text("wallpaper", user, kSystemPolicies, "Wallpaper", *in_.defaultWallpaper);
      text("wallpaper", user, kSystemPolicies, "WallpaperStyle", "4");
    } else {
      removal("wallpaper", user, kSystemPolicies, "Wallpaper");
      removal("wallpaper", user, kSystemPolicies, "WallpaperStyle");
    }
  }

  void lockscreen() { dword("lockscreen", machine(), kPersonalization, "NoChangingLockScreen", 1, on("lockscreen")); }

  void hotspot() {
    const bool lock = on("hotspot");
    dword("hotspot", machine(), kNetworkConnections, "NC_ShowSharedAccessUI", 0, lock);
    for (const char* service : {"icssvc", "SharedAccess"}) {
      if (lock) tool("hotspot", system32("sc.exe"), {"stop", service});
      tool("hotspot", system32("sc.exe"), {"config", service, "start=", lock ? "disabled" : "demand"});
    }
  }

  void usb() {
    for (const char* deviceClass : kUsbClasses) {
      const std::string key = std::string(kRemovableStorage) + "\\" + deviceClass;
      for (const char* name : {"Deny_Read", "Deny_Write", "Deny_Execute"}) {
        Step s{on("usb") ? Step::Op::setDword : Step::Op::removeValue, "usb"};
        s.key = key;
        s.name = name;
        s.dword = 1;
        add(std::move(s));
      }
    }
  }

  void rules() {
    Step s{Step::Op::restrictRules, "restricao de programas"};
    const auto& groups = ruleGroups();
    const bool wanted[] = {on("exec"), on("config"), on("cmd"), on("powershell")};
    for (std::size_t i = 0; i < std::size(wanted); ++i)
      if (wanted[i]) s.groups.push_back(&groups[i]);
    if (!s.groups.empty()) s.groups.push_back(&groups.back());  // the teacher's shortcuts stay allowed
    add(std::move(s));
  }

  void camera() {
    const bool want = on("camera");
    if (want == in_.cameraApplied && want == in_.cameraLockedNow) return;
    dword("camera", machine(), kCameraKey, "AllowCamera", 0, want);
    std::string script = kCameraScript;
    script.replace(script.find("%s"), 2, want ? "Disable-PnpDevice" : "Enable-PnpDevice");
    tool("camera", powershell(), {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command", script});
    plan_.camera = want;
  }

  const PlanInput& in_;
  std::vector<Root> roots_;
  Plan plan_;
};

}  // namespace

const std::vector<RuleGroup>& ruleGroups() {
  static const std::vector<RuleGroup> groups{
      {kExecRules, kDisallowed,
       {"%USERPROFILE%\\Downloads", "%USERPROFILE%\\Desktop", "%USERPROFILE%\\Documents", "%USERPROFILE%\\Music",
        "%USERPROFILE%\\Pictures", "%USERPROFILE%\\Videos", "%PUBLIC%"}},
      {"Bloqueio escola - Configuracoes/Painel", kDisallowed,
       {"%SystemRoot%\\ImmersiveControlPanel\\SystemSettings.exe", "%SystemRoot%\\System32\\control.exe"}},
      {kCmdRules, kDisallowed, {"%SystemRoot%\\System32\\cmd.exe", "%SystemRoot%\\SysWOW64\\cmd.exe"}},
      {kPowershellRules, kDisallowed,
       {"%SystemRoot%\\System32\\WindowsPowerShell\\v1.0\\powershell.exe",
        "%SystemRoot%\\System32\\WindowsPowerShell\\v1.0\\powershell_ise.exe",
        "%SystemRoot%\\SysWOW64\\WindowsPowerShell\\v1.0\\powershell.exe",
        "%SystemRoot%\\SysWOW64\\WindowsPowerShell\\v1.0\\powershell_ise.exe", "%ProgramFiles%\\PowerShell\\7\\pwsh.exe",
        "%ProgramFiles%\\PowerShell\\7-preview\\pwsh.exe"}},
      {"Atalhos liberados", kUnrestricted,
       {"%PUBLIC%\\Desktop\\*.lnk", "%PUBLIC%\\Desktop\\Pedir ajuda ao professor.lnk",
        "%USERPROFILE%\\Desktop\\Pedir ajuda ao professor.lnk"}},
  };
  return groups;
}

Plan planProtections(const PlanInput& in) { return Planner(in).run(); }

std::vector<Step> legacyCleanup(const LegacyPlaces& places) {
  const std::string schtasks = places.systemRoot + "\\System32\\schtasks.exe";
  const std::string powershell = places.systemRoot + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
  std::vector<Step> steps;
  auto tool = [&](std::string program, std::vector<std::string> args) {
    Step s{Step::Op::runTool, "legado"};
    s.program = std::move(program);
    s.args = std::move(args);
    steps.push_back(std::move(s));
  };
  tool(schtasks, {"/Delete", "/TN", "Travar Configuracoes", "/F"});
  tool(schtasks, {"/Delete", "/TN", "Liberar - Icone Bandeja", "/F"});
  tool(powershell, {"-NoProfile", "-ExecutionPolicy", "Bypass", "-Command",
                    "Get-CimInstance Win32_Process -Filter \"Name='powershell.exe'\" | Where-Object { $_.CommandLine -like "
                    "'*tray.ps1*' } | ForEach-Object { Stop-Process -Id $_.ProcessId -Force }"});
  const std::string shortcut = "Liberar configuracoes (professor).lnk";
  std::vector<std::string> files;
  if (!places.publicDir.empty()) files.push_back(places.publicDir + "\\Desktop\\" + shortcut);
  if (!places.programData.empty())
    files.push_back(places.programData + "\\Microsoft\\Windows\\Start Menu\\Programs\\" + shortcut);
  for (const char* file : {"C:\\Escola\\LIBERAR.bat", "C:\\Escola\\tray.ps1", "C:\\Escola\\iniciar_tray.vbs"}) files.emplace_back(file);
  for (auto& file : files) {
    Step s{Step::Op::removeFile, "legado"};
    s.text = std::move(file);
    steps.push_back(std::move(s));
  }
  return steps;
}

std::vector<Step> planWallpaper(const PlanInput& in) { return Planner(in).wallpaperOnly(); }

bool itemOn(const PlanInput& in, std::string_view item) {
  if (!contains(in.items, item)) return false;
  if (item == "exec") return true;
  if (item == "usb" && in.usbReleased) return false;
  return !in.released;
}

std::string shellSignature(const PlanInput& in) {
  Items active;
  for (auto item : kItemOrder)
    if (item != "usb" && contains(in.items, item) && (!in.released || item == "exec")) active.emplace_back(item);
  return joinItems(active);
}

bool isUserSid(std::string_view sid) {
  constexpr std::string_view prefix = "S-1-5-21-";
  if (!sid.starts_with(prefix) || sid.size() > 184) return false;
  bool digitSeen = false;
  for (char c : sid.substr(prefix.size())) {
    if (c == '-') {
      if (!digitSeen) return false;
      digitSeen = false;
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
    } else {
      return false;
    }
  }
  return digitSeen;
}

}  // namespace tavelo::agente::features::protections
