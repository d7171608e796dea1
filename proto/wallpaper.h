#pragma once
// The room's wallpaper on the wire: "wallpaper" with `k` the picture's kind ("jpg", "png" or
// "bmp") and `text` its bytes in standard Base64; both empty means "back to the system's picture".
// The kind of a picture is known from its first bytes only, the same way on both sides. From the
// service to the session helper: "wpapply" with `text` the picture file to show on the desktop.
#include <optional>
#include <string>
#include <string_view>

#include "proto/msg.h"

namespace tavelo::proto {

inline constexpr std::string_view kWallpaperCommand = "wallpaper";
inline constexpr std::string_view kApplyWallpaperCommand = "wpapply";

// "jpg", "png" or "bmp" by the signature (checked in that order); empty when none matches.
std::string_view pictureKind(std::string_view bytes);

// `base64` is the picture already encoded (once for the whole room); both empty to remove it.
Msg toWallpaperCommand(std::string_view kind, std::string base64);

struct WallpaperCommand {
  std::string base64;  // empty: remove the teacher's picture
};
std::optional<WallpaperCommand> readWallpaperCommand(const Msg& msg);

Msg toApplyWallpaperCommand(const std::string& path);

}  // namespace tavelo::proto
