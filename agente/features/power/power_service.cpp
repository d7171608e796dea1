#include <functional>

#include "agente/features/power/power.h"

namespace tavelo::agente::features::power {

namespace {

constexpr std::chrono::milliseconds kWarningTime{3500};

// Warns the student, then acts once the warning had its time, also when no helper is connected.
void warnThen(Service& service, const std::string& key, std::function<void()> action) {
  service.toHelper(warningCommand({key, ""}));
  service.startTask([&service, action = std::move(action)](std::stop_token stop) {
    if (service.platform().clock.sleepOrStop(stop, kWarningTime)) action();
  });
}

void logoff(Service& service) {
  Platform& p = service.platform();
  const std::uint32_t session = service.isService() ? p.sessions.activeConsoleSession() : ISessions::kNoSession;
  if (session != ISessions::kNoSession)
    p.sessions.logoffSession(session);
  else
    p.processes.run({"shutdown", {"/l", "/f"}});
}

}  // namespace

void registerService(ServiceContext& context) {
  Service& service = context.service;
  Platform& p = service.platform();
  context.commands.onCommand(
      "logoff", [&service](const proto::Msg&) { warnThen(service, "logoff", [&service] { logoff(service); }); });
  context.commands.onCommand("restart", [&service, &p](const proto::Msg&) {
    warnThen(service, "restart", [&p] { p.processes.run({"shutdown", {"/r", "/t", "0", "/f"}}); });
  });
  context.commands.onCommand("shutdown", [&service, &p](const proto::Msg&) {
    warnThen(service, "shutdown", [&p] { p.processes.run({"shutdown", {"/s", "/t", "0", "/f"}}); });
  });
}

}  // namespace tavelo::agente::features::power
