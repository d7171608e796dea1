#pragma once
// Sends the teacher's wallpaper: to every notebook in the registry when it changes (connected or
// not: an offline one simply is not reached) and to one notebook after it connects. The picture is
// encoded once per change and that one text goes to every notebook. A change and its pushes, and a
// connect push, take one lock, so a notebook never gets an older picture after a newer one.
#include <mutex>

#include "professor/features/wallpaper/wallpaper_store.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

class WallpaperPusher {
 public:
  WallpaperPusher(WallpaperStore& store, Registry& registry) : store_(store), registry_(registry) {}

  // Stores the picture (nothing: removes it) and sends the change to the room. The error text
  // when the picture could not be stored (nothing is sent then).
  std::string change(const std::optional<Wallpaper>& picture);
  // The current picture for one notebook; nothing when there is none.
  void pushTo(const AgentPtr& agent);

 private:
  WallpaperStore& store_;
  Registry& registry_;
  std::mutex orderMu_;  // before the wallpaper lock; only queuing happens under it
};

}  // namespace tavelo::professor
