#include "agente/platform/sim/sim_wallpaper.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "agente/platform/image.h"
#include "base/files.h"

namespace tavelo::agente::sim {

namespace {

constexpr int kMaxSide = 16384;
constexpr std::size_t kMaxFile = 16u << 20;

bool sane(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

Image blank(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.bgra.resize(std::size_t(width) * height * 4);
  return image;
}

std::optional<Image> decodeJpeg(const std::string& bytes) {
  std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int width = 0, height = 0, subsampling = 0, colours = 0;
  if (!handle || tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling, &colours) != 0 ||
      !sane(width, height))
    return std::nullopt;
  Image image = blank(width, height);
  if (tjDecompress2(handle.get(), data, bytes.size(), image.bgra.data(), width, 0, height, TJPF_BGRA, 0) != 0)
    return std::nullopt;
  return image;
}

std::optional<Image> decodePng(const std::string& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  if (!sane(int(png.width), int(png.height))) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_BGRA;
  Image image = blank(int(png.width), int(png.height));
  if (!png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr)) return std::nullopt;
  return image;
}

std::uint32_t le(const std::string& b, std::size_t at, int size) {
  std::uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Uncompressed 24- and 32-bit pictures, stored bottom-up or top-down: what paint programs save.
std::optional<Image> decodeBmp(const std::string& b) {
  if (b.size() < 54) return std::nullopt;
  const std::size_t offset = le(b, 10, 4);
  const int width = static_cast<std::int32_t>(le(b, 18, 4));
  const int rawHeight = static_cast<std::int32_t>(le(b, 22, 4));
  const int bits = int(le(b, 28, 2));
  const std::uint32_t compression = le(b, 30, 4);
  const int height = rawHeight < 0 ? -rawHeight : rawHeight;
  if ((bits != 24 && bits != 32) || compression != 0 || !sane(width, height)) return std::nullopt;
  const std::size_t stride = (std::size_t(width) * (bits / 8) + 3) / 4 * 4;
  if (offset > b.size() || (b.size() - offset) / stride < std::size_t(height)) return std::nullopt;
  Image image = blank(width, height);
  for (int y = 0; y < height; ++y) {
    const char* row = b.data() + offset + stride * std::size_t(rawHeight < 0 ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixel(x, y);
      std::memcpy(p, row + std::size_t(x) * (bits / 8), 3);
      p[3] = 255;
    }
  }
  return image;
}

std::optional<Image> decode(const std::string& bytes) {
  if (bytes.starts_with("\xFF\xD8\xFF")) return decodeJpeg(bytes);
  if (bytes.starts_with("\x89PNG")) return decodePng(bytes);
  if (bytes.starts_with("BM")) return decodeBmp(bytes);
  return std::nullopt;
}

Image stretched(const Image& from, const Rect& area) {
  Image out = blank(area.width(), area.height());
  for (int y = 0; y < out.height; ++y) {
    const int sy = int(std::int64_t(y) * from.height / out.height);
    for (int x = 0; x < out.width; ++x)
      std::memcpy(out.pixel(x, y), from.pixel(int(std::int64_t(x) * from.width / out.width), sy), 4);
  }
  return out;
}

// The last picture decoded, kept while its file stays the same: captures come every second.
struct Decoded {
  std::string key;  // path, size and modification time
  std::shared_ptr<const Image> image;
};
std::mutex cacheMu;
Decoded cache;

std::shared_ptr<const Image> picture(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return nullptr;
  const auto modified = std::filesystem::last_write_time(path, ec);
  if (ec) return nullptr;
  const std::string key = path + "|" + std::to_string(size) + "|" + std::to_string(modified.time_since_epoch().count());
  {
    std::lock_guard lock(cacheMu);
    if (cache.key == key) return cache.image;
  }
  auto bytes = readFile(path, kMaxFile);
  auto image = bytes ? decode(*bytes) : std::nullopt;
  auto shared = image ? std::make_shared<const Image>(std::move(*image)) : nullptr;
  std::lock_guard lock(cacheMu);
  cache = {key, shared};
  return shared;
}

}  // namespace

std::optional<Image> standinWallpaper(const StateDir& state, const Rect& area) {
  auto file = state.read(kWallpaperState);
  std::string path;
  if (!file || !json::readString(*file, "path", path) || path.empty()) return std::nullopt;
  auto image = picture(path);
  if (!image || area.width() <= 0 || area.height() <= 0) return std::nullopt;
  return stretched(*image, area);
}

}  // namespace tavelo::agente::sim
