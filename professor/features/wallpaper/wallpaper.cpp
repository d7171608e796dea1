#include "professor/features/wallpaper/wallpaper.h"

#include "professor/features/wallpaper/wallpaper_api.h"
#include "professor/link/delayed_jobs.h"

namespace tavelo::professor {

namespace {

// After the volume limit, so a connecting notebook is not sent a picture before its settings.
constexpr std::chrono::seconds kPictureAfterConnect{3};

}  // namespace

void registerWallpaper(FeatureContext& context) {
  // Made first so that it is gone (its thread joined) before what its jobs use.
  auto& later = context.own<DelayedJobs>(context.post, "papel de parede");
  auto& store = context.own<WallpaperStore>(context.dataDir);
  auto& pusher = context.own<WallpaperPusher>(store, context.registry);
  context.hub.onConnect([&pusher, &later](const AgentPtr& agent) {
    later.after(kPictureAfterConnect, [&pusher, agent] { pusher.pushTo(agent); });
  });
  context.panel.route("/api/wallpaper", kWallpaperMaxBytes,
                      [&store, &pusher](const net::HttpRequest& r) { return apiWallpaper(r, store, pusher); },
                      RouteKind::mayBlock, "papel_de_parede");
}

}  // namespace tavelo::professor
