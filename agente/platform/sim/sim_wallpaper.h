#pragma once
// The stand-in's desktop picture: what the shell was asked to show, painted as the screen's
// background so that the teacher's thumbnails show it.
#include <optional>

#include "agente/platform/image.h"
#include "agente/platform/sim/state_dir.h"

namespace tavelo::agente::sim {

// {"path": the picture file}, written when the shell sets the wallpaper.
inline constexpr const char* kWallpaperState = "wallpaper.json";

// The picture set last, stretched over `area`; nothing when none is set or it cannot be read as
// a JPEG, PNG or uncompressed BMP.
std::optional<Image> standinWallpaper(const StateDir& state, const Rect& area);

}  // namespace tavelo::agente::sim
