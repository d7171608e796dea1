#include "agente/features/upkeep/large_downloads.h"
#include "agente/features/upkeep/machine_upkeep.h"
#include "agente/features/upkeep/upkeep.h"
#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"

namespace tavelo::agente::features::upkeep {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// After a first pause (the service settles, the session starts), `pass` again and again.
void every(Platform& p, std::stop_token stop, seconds first, std::chrono::milliseconds period, const std::function<void()>& pass) {
  if (!p.clock.sleepOrStop(stop, first)) return;
  do pass();
  while (p.clock.sleepOrStop(stop, period));
}

}  // namespace

void registerService(ServiceContext& context, protections::LargeDownloadSwitch largeDownloads) {
  Service& service = context.service;
  Platform& p = service.platform();
  service.startTask([&p](std::stop_token stop) {
    every(p, stop, seconds(20), minutes(30), [&p] {
      applyPower(p.processes);
      applyTime(p.processes);
    });
  });
  service.startTask([&p](std::stop_token stop) { every(p, stop, seconds(25), minutes(10), [&p] { applyTouchpad(p.registry); }); });
  // Only while the large-download lock is on.
  service.startTask([&p, on = std::move(largeDownloads)](std::stop_token stop) {
    every(p, stop, seconds(30), seconds(8), [&p, &on] {
      if (!on()) return;
      if (auto profiles = p.host.knownFolder(KnownFolder::userProfiles)) sweepLargeDownloads(*profiles);
    });
  });
}

}  // namespace tavelo::agente::features::upkeep
