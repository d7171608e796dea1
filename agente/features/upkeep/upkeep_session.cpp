#include <memory>

#include "agente/features/upkeep/desktop_icons.h"
#include "agente/features/upkeep/periodic.h"
#include "agente/features/upkeep/shell_keeper.h"
#include "agente/features/upkeep/upkeep.h"
#include "agente/platform/clock.h"
#include "proto/protections.h"

namespace tavelo::agente::features::upkeep {

namespace {

constexpr std::chrono::seconds kShellCheckDelay{20};

}  // namespace

void registerSession(SessionContext& context) {
  Helper& helper = context.helper;
  TaskRunner& tasks = context.tasks;
  auto keeper = std::make_shared<ShellKeeper>(helper.platform());
  tasks.start([&helper, keeper](std::stop_token stop) {
    if (helper.platform().clock.sleepOrStop(stop, kShellCheckDelay)) keeper->ensureRunning();
  });
  tasks.start([&p = helper.platform()](std::stop_token stop) {
    every(p.clock, stop, kDesktopIconsDelay, kDesktopIconsPeriod, [&p] { keepDesktopIcons(p); });
  });
  // The helper ends once Explorer is back: the service's fresh helper brings the tray and the
  // other per-session parts up again on the new shell.
  helper.onCommand(std::string(proto::kRefreshShellCommand), [&helper, &tasks, keeper](const proto::Msg&) {
    tasks.start([&helper, keeper](std::stop_token stop) {
      if (keeper->restart(stop)) helper.disconnect();
    });
  });
}

}  // namespace tavelo::agente::features::upkeep
