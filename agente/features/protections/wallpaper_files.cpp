#include "agente/features/protections/wallpaper_files.h"

#include <algorithm>
#include <vector>

#include "base/strings.h"

namespace tavelo::agente::features::protections {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxFilesLooked = 2000;

bool nonEmptyFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

}  // namespace

fs::path wallpaperFile(const fs::path& dataDir, std::string_view kind) {
  return dataDir / ("papel-de-parede." + std::string(kind));
}

std::optional<std::string> teacherWallpaper(const fs::path& dataDir) {
  for (std::string_view kind : kWallpaperKinds) {
    fs::path file = wallpaperFile(dataDir, kind);
    if (nonEmptyFile(file)) return file.string();
  }
  return std::nullopt;
}

std::optional<std::string> defaultWallpaper(const std::string& systemRoot) {
  const fs::path folder = fs::path(systemRoot) / "Web" / "Wallpaper";
  if (nonEmptyFile(folder / "Windows" / "img0.jpg")) return (folder / "Windows" / "img0.jpg").string();
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end && found.size() < kMaxFilesLooked; it.increment(ec))
    if (toLower(it->path().extension().string()) == ".jpg") found.push_back(it->path());
  if (found.empty()) return std::nullopt;
  return std::min_element(found.begin(), found.end())->string();
}

}  // namespace tavelo::agente::features::protections
