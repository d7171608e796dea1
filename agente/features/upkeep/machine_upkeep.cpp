#include "agente/features/upkeep/machine_upkeep.h"

#include <array>

#include "agente/features/upkeep/loaded_profiles.h"
#include "agente/platform/processes.h"
#include "agente/platform/registry.h"
#include "base/log.h"

namespace tavelo::agente::features::upkeep {

namespace {

using Args = std::vector<std::string>;

constexpr std::chrono::minutes kToolLimit{2};
constexpr const char* kTouchpadKey = "Software\\Microsoft\\Windows\\CurrentVersion\\PrecisionTouchPad\\Status";
// Two servers of the national time service and the system vendor's own.
constexpr const char* kTimeServers = "a.st1.ntp.br b.st1.ntp.br time.windows.com";

const std::array<Args, kPowerCommands>& powerCommands() {
  static const std::array<Args, kPowerCommands> commands{{
      {"/change", "monitor-timeout-ac", "0"},
      {"/change", "monitor-timeout-dc", "0"},
      {"/change", "standby-timeout-ac", "0"},
      {"/change", "standby-timeout-dc", "0"},
      {"/change", "hibernate-timeout-ac", "0"},
      {"/change", "hibernate-timeout-dc", "0"},
      {"/change", "disk-timeout-ac", "0"},
      {"/change", "disk-timeout-dc", "0"},
      {"/hibernate", "off"},
      {"/setacvalueindex", "SCHEME_CURRENT", "SUB_BUTTONS", "LIDACTION", "0"},
      {"/setdcvalueindex", "SCHEME_CURRENT", "SUB_BUTTONS", "LIDACTION", "0"},
      {"/setactive", "SCHEME_CURRENT"},
  }};
  return commands;
}

// A System32 tool by its bare name (the platform never lets the search path pick it).
bool runTool(IProcesses& processes, const char* tool, Args args) {
  const RunResult r = processes.run({.program = tool, .args = std::move(args), .timeLimit = kToolLimit});
  return r.started && !r.timedOut && r.exitCode == 0;
}

void keepOne(IRegistry& registry, const std::string& key, const char* name) {
  std::uint32_t value = 0;
  if (registry.getDword(Hive::users, key, name, value).ok && value == 1) return;
  registry.setDword(Hive::users, key, name, 1);
}

}  // namespace

int applyPower(IProcesses& processes) {
  int failed = 0;
  for (const Args& args : powerCommands())
    if (!runTool(processes, "powercfg.exe", args)) ++failed;
  logging::logf("energia: sempre ligado aplicado (%d de %d comandos sem sucesso)", failed, kPowerCommands);
  return failed;
}

void applyTime(IProcesses& processes) {
  runTool(processes, "sc.exe", {"config", "w32time", "start=", "auto"});
  runTool(processes, "sc.exe", {"start", "w32time"});
  runTool(processes, "w32tm.exe",
          {"/config", std::string("/manualpeerlist:") + kTimeServers, "/syncfromflags:manual", "/reliable:no", "/update"});
  runTool(processes, "w32tm.exe", {"/resync", "/force"});
}

void applyTouchpad(IRegistry& registry) {
  for (const std::string& sid : loadedUserSids(registry))
    for (const char* name : {"Enabled", "LeaveOnWithMouse"}) keepOne(registry, sid + "\\" + kTouchpadKey, name);
}

}  // namespace tavelo::agente::features::upkeep
