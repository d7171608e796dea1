#include "professor/features/wallpaper/wallpaper_push.h"

#include "base/crypto.h"
#include "proto/msg.h"
#include "proto/wallpaper.h"

namespace tavelo::professor {

namespace {

EncodedMsg encodedCommand(const std::optional<Wallpaper>& picture) {
  return encodeOnce(picture ? proto::toWallpaperCommand(picture->kind, crypto::base64Encode(picture->bytes))
                            : proto::toWallpaperCommand("", ""));
}

// A picture of several megabytes may take a while on a classroom's wireless network.
constexpr auto kPictureWriteLimit = kFileMessageLimit;

}  // namespace

std::string WallpaperPusher::change(const std::optional<Wallpaper>& picture) {
  std::lock_guard order(orderMu_);
  if (picture) {
    if (std::string error = store_.replace(*picture); !error.empty()) return error;
  } else {
    store_.remove();
  }
  auto text = encodedCommand(picture);
  for (const AgentPtr& agent : registry_.all()) (void)agent->send(text, kPictureWriteLimit);
  return {};
}

void WallpaperPusher::pushTo(const AgentPtr& agent) {
  std::lock_guard order(orderMu_);
  if (auto picture = store_.current()) (void)agent->send(encodedCommand(picture), kPictureWriteLimit);
}

}  // namespace tavelo::professor
