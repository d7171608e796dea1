#include "agente/features/upkeep/large_downloads.h"
#include "agente/features/upkeep/machine_upkeep.h"
#include "agente/features/upkeep/upkeep.h"

namespace tavelo::agente::features::upkeep {

using std::chrono::minutes;
using std::chrono::seconds;

void registerService(ServiceContext& context, protections::LargeDownloadSwitch largeDownloads) {
  Service& service = context.service;
  Platform& p = service.platform();
  // Each after a first pause: the service settles, the session starts.
  service.every(
      minutes(30),
      [&p](std::stop_token, auto) {
        applyPower(p.processes);
        applyTime(p.processes);
      },
      seconds(20));
  service.every(minutes(10), [&p](std::stop_token, auto) { applyTouchpad(p.registry); }, seconds(25));
  // Only while the large-download lock is on.
  service.every(
      seconds(8),
      [&p, on = std::move(largeDownloads)](std::stop_token, auto) {
        if (!on()) return;
        if (auto profiles = p.host.knownFolder(KnownFolder::userProfiles)) sweepLargeDownloads(*profiles);
      },
      seconds(30));
}

}  // namespace tavelo::agente::features::upkeep
