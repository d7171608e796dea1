#pragma once
// The teacher's wallpaper as the console keeps it: one picture file "papel-de-parede.<kind>"
// ("jpg", "png" or "bmp") in the data folder. When more than one is found, the first of that
// order that can be read and is not empty counts.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace tavelo::professor {

inline constexpr std::size_t kWallpaperMaxBytes = 6291456;  // 6 MiB

struct Wallpaper {
  std::string kind;  // "jpg", "png" or "bmp"
  std::string bytes;
};

class WallpaperStore {
 public:
  explicit WallpaperStore(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  std::optional<Wallpaper> current();
  // Puts the picture in place of any other; the error text when it could not be written (the
  // earlier picture then stays).
  std::string replace(const Wallpaper& picture);
  void remove();

 private:
  std::filesystem::path fileFor(std::string_view kind) const;

  const std::filesystem::path dataDir_;
  std::mutex mu_;  // the wallpaper lock: the picture files
};

}  // namespace tavelo::professor
