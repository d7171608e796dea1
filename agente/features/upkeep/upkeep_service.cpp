#include "agente/features/upkeep/admin_recheck.h"
#include "agente/features/upkeep/large_downloads.h"
#include "agente/features/upkeep/machine_upkeep.h"
#include "agente/features/upkeep/periodic.h"
#include "agente/features/upkeep/upkeep.h"
#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"

namespace tavelo::agente::features::upkeep {

using std::chrono::minutes;
using std::chrono::seconds;

void registerService(ServiceContext& context, protections::LargeDownloadSwitch largeDownloads) {
  Service& service = context.service;
  Platform& p = service.platform();
  service.startTask([&p](std::stop_token stop) {
    every(p.clock, stop, seconds(20), minutes(30), [&p] {
      applyPower(p.processes);
      applyTime(p.processes);
    });
  });
  // A lookup a minute at most, whatever the helper sends: hellos take the cached answer.
  service.startTask([&p, &service](std::stop_token stop) {
    every(p.clock, stop, kAdminRecheckPeriod, kAdminRecheckPeriod, [&service] { recheckAdmin(service); });
  });
  service.startTask([&p](std::stop_token stop) { every(p.clock, stop, seconds(25), minutes(10), [&p] { applyTouchpad(p.registry); }); });
  // Only while the large-download lock is on.
  service.startTask([&p, on = std::move(largeDownloads)](std::stop_token stop) {
    every(p.clock, stop, seconds(30), seconds(8), [&p, &on] {
      if (!on()) return;
      if (auto profiles = p.host.knownFolder(KnownFolder::userProfiles)) sweepLargeDownloads(p.host, *profiles);
    });
  });
}

}  // namespace tavelo::agente::features::upkeep
