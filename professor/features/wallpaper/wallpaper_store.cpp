#include "professor/features/wallpaper/wallpaper_store.h"

#include <array>

#include "base/files.h"
#include "professor/app/data_names.h"

namespace tavelo::professor {

namespace {

constexpr std::array<std::string_view, 3> kKinds{"jpg", "png", "bmp"};

}  // namespace

std::filesystem::path WallpaperStore::fileFor(std::string_view kind) const {
  return dataDir_ / (std::string(data_names::kWallpaperStem) + std::string(kind));
}

std::optional<Wallpaper> WallpaperStore::current() {
  std::lock_guard lock(mu_);
  for (std::string_view kind : kKinds) {
    auto bytes = readFile(fileFor(kind), kWallpaperMaxBytes + 1);
    if (bytes && !bytes->empty()) return Wallpaper{std::string(kind), std::move(*bytes)};
  }
  return std::nullopt;
}

std::string WallpaperStore::replace(const Wallpaper& picture) {
  std::lock_guard lock(mu_);
  // The new picture is in place (temporary file, then rename) before the others go: a failed or
  // interrupted write never leaves the room without the picture it had.
  if (auto ec = writeFileAtomic(fileFor(picture.kind), picture.bytes, kModePublic)) return ec.message();
  std::error_code ignored;
  for (std::string_view kind : kKinds)
    if (kind != picture.kind) std::filesystem::remove(fileFor(kind), ignored);
  return {};
}

void WallpaperStore::remove() {
  std::lock_guard lock(mu_);
  std::error_code ignored;
  for (std::string_view kind : kKinds) std::filesystem::remove(fileFor(kind), ignored);
}

}  // namespace tavelo::professor
