#include <memory>

#include "agente/features/protections/wallpaper_files.h"
#include "agente/features/wallpaper/picture_receiver.h"
#include "agente/features/wallpaper/wallpaper.h"
#include "agente/platform/host.h"
#include "proto/wallpaper.h"

namespace tavelo::agente::features::wallpaper {

void registerService(ServiceContext& context, protections::WallpaperPolicy policy) {
  Service& service = context.service;
  auto receiver = std::make_shared<PictureReceiver>(
      service.dataDir(),
      ReceiverOutputs{
          .applyPolicy = std::move(policy),
          .systemPicture = [&service] {
            std::string root = service.platform().host.env("SystemRoot");
            return protections::defaultWallpaper(root.empty() ? "C:\\Windows" : root);
          },
          .show = [&service](const std::string& path) { service.toHelper(proto::toApplyWallpaperCommand(path)); },
          .start = [&service](std::function<void()> work) {
            service.startTask([work = std::move(work)](std::stop_token) { work(); });
          },
      });
  context.commands.onCommand(std::string(proto::kWallpaperCommand), [receiver](const proto::Msg& m) {
    if (auto push = proto::readWallpaperCommand(m)) receiver->submit(std::move(push->base64));
  });
}

}  // namespace tavelo::agente::features::wallpaper
