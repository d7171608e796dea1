#pragma once
// "/api/wallpaper": GET tells whether there is a picture ({"set", "ext", "size"}), GET with
// img=1 serves the picture itself, POST takes a new one (the raw bytes of a JPEG, PNG or BMP of
// at most 6 MiB), DELETE goes back to the system's picture.
#include "net/http_server.h"
#include "professor/features/wallpaper/wallpaper_push.h"

namespace tavelo::professor {

net::HttpResponse apiWallpaper(const net::HttpRequest& request, WallpaperStore& store, WallpaperPusher& pusher);

}  // namespace tavelo::professor
