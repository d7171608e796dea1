#include "agente/features/power/power.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "agente/platform/processes.h"
#include "agente/platform/sessions.h"
#include "proto/power.h"
#include "proto/toast.h"

namespace tavelo::agente::features::power {

namespace {

using proto::PowerAction;

constexpr std::chrono::milliseconds kWarningTime{3500};

void logoff(Service& service) {
  Platform& p = service.platform();
  const std::uint32_t session = service.isService() ? p.sessions.activeConsoleSession() : ISessions::kNoSession;
  if (session != ISessions::kNoSession)
    p.sessions.logoffSession(session);
  else
    p.processes.run({"shutdown", {"/l", "/f"}});
}

void act(Service& service, PowerAction action) {
  IProcesses& processes = service.platform().processes;
  switch (action) {
    case PowerAction::logoff:
      logoff(service);
      break;
    case PowerAction::restart:
      processes.run({"shutdown", {"/r", "/t", "0", "/f"}});
      break;
    case PowerAction::shutdown:
      processes.run({"shutdown", {"/s", "/t", "0", "/f"}});
      break;
  }
}

// Warns the student with the toast named after the action, then acts once the warning had its
// time, also when no helper is connected.
void warnThenAct(Service& service, PowerAction action) {
  service.toHelper(proto::toToastCommand({std::string(proto::formatPowerAction(action)), ""}));
  service.startTask([&service, action](std::stop_token stop) {
    if (service.platform().clock.sleepOrStop(stop, kWarningTime)) act(service, action);
  });
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  for (PowerAction action : {PowerAction::logoff, PowerAction::restart, PowerAction::shutdown})
    context.commands.onCommand(std::string(proto::formatPowerAction(action)),
                               [&service, action](const proto::Msg&) { warnThenAct(service, action); });
}

}  // namespace tavelo::agente::features::power
