#include "proto/wallpaper.h"

namespace tavelo::proto {

namespace {

constexpr std::string_view kJpegMagic = "\xFF\xD8\xFF";
constexpr std::string_view kPngMagic = "\x89PNG\r\n\x1A\n";
constexpr std::string_view kBmpMagic = "BM";

}  // namespace

std::string_view pictureKind(std::string_view bytes) {
  // Each signature must be followed by something: a signature alone is no picture.
  if (bytes.size() > kJpegMagic.size() && bytes.starts_with(kJpegMagic)) return "jpg";
  if (bytes.size() > kPngMagic.size() && bytes.starts_with(kPngMagic)) return "png";
  if (bytes.size() > kBmpMagic.size() && bytes.starts_with(kBmpMagic)) return "bmp";
  return {};
}

Msg toWallpaperCommand(std::string_view kind, std::string base64) {
  Msg m = command(std::string(kWallpaperCommand));
  m.Key = std::string(kind);
  m.Text = std::move(base64);
  return m;
}

std::optional<WallpaperCommand> readWallpaperCommand(const Msg& msg) {
  if (!isCommand(msg, kWallpaperCommand)) return std::nullopt;
  return WallpaperCommand{msg.Text};
}

Msg toApplyWallpaperCommand(const std::string& path) {
  Msg m = command(std::string(kApplyWallpaperCommand));
  m.Text = path;
  return m;
}

}  // namespace tavelo::proto
