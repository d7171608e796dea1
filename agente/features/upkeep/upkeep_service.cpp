#include "agente/features/upkeep/large_downloads.h"
#include "agente/features/upkeep/upkeep.h"

namespace tavelo::agente::features::upkeep {

namespace {

constexpr std::chrono::seconds kSweepStartDelay{30};
constexpr std::chrono::seconds kSweepPause{8};

// Every 8 s once the service has settled, a sweep while the large-download lock is on.
void largeDownloadLoop(Platform& p, const protections::LargeDownloadSwitch& on, std::stop_token stop) {
  if (!p.clock.sleepOrStop(stop, kSweepStartDelay)) return;
  do {
    if (!on()) continue;
    if (auto profiles = p.host.knownFolder(KnownFolder::userProfiles)) sweepLargeDownloads(*profiles);
  } while (p.clock.sleepOrStop(stop, kSweepPause));
}

}  // namespace

void registerService(ServiceContext& context, protections::LargeDownloadSwitch largeDownloads) {
  Service& service = context.service;
  service.startTask([&service, on = std::move(largeDownloads)](std::stop_token stop) {
    largeDownloadLoop(service.platform(), on, stop);
  });
}

}  // namespace tavelo::agente::features::upkeep
