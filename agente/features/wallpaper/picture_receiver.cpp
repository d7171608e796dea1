#include "agente/features/wallpaper/picture_receiver.h"

#include <utility>

#include "agente/features/protections/wallpaper_files.h"
#include "base/crypto.h"
#include "base/files.h"
#include "base/log.h"
#include "proto/wallpaper.h"

namespace tavelo::agente::features::wallpaper {

namespace {

using protections::kWallpaperKinds;
using protections::wallpaperFile;

// Base64 of the largest picture taken: anything longer is refused before it is decoded.
constexpr std::size_t kMaxBase64 = (kMaxPictureBytes + 2) / 3 * 4;

bool samePicture(const std::filesystem::path& dataDir, std::string_view kind, const std::string& bytes) {
  auto current = protections::teacherWallpaper(dataDir);
  if (!current || *current != wallpaperFile(dataDir, kind).string()) return false;
  auto stored = readFile(*current, kMaxPictureBytes + 1);
  return stored && crypto::sha256(*stored) == crypto::sha256(bytes);
}

}  // namespace

void PictureReceiver::submit(std::string base64) {
  {
    std::lock_guard lock(mu_);
    waiting_ = std::move(base64);
    if (std::exchange(busy_, true)) return;  // the running task takes it next
  }
  out_.start([this] { drain(); });
}

void PictureReceiver::drain() {
  for (;;) {
    std::string next;
    {
      std::lock_guard lock(mu_);
      if (!waiting_) {
        busy_ = false;
        return;
      }
      next = std::exchange(waiting_, std::nullopt).value();
    }
    carryOut(next);
  }
}

void PictureReceiver::carryOut(const std::string& base64) {
  if (base64.empty()) {
    removeAll();
    logging::logf("papel de parede: voltou ao padrao do Windows");
  } else if (!store(base64)) {
    return;
  }
  if (std::string failures = out_.applyPolicy(); !failures.empty())
    logging::logf("papel de parede: %s", failures.c_str());
  std::optional<std::string> picture = protections::teacherWallpaper(dataDir_);
  if (!picture) picture = out_.systemPicture();
  if (picture) out_.show(*picture);
}

bool PictureReceiver::store(const std::string& base64) {
  auto bytes = base64.size() <= kMaxBase64 ? crypto::base64Decode(base64) : std::nullopt;
  const std::string_view kind = bytes ? proto::pictureKind(*bytes) : std::string_view();
  if (kind.empty() || bytes->size() > kMaxPictureBytes) {
    logging::logf("papel de parede recusado (formato ou tamanho invalido)");
    return false;
  }
  if (samePicture(dataDir_, kind, *bytes)) return false;
  // The new picture is in place (temporary file, then rename) before the others go: a failure or
  // a crash in between never leaves the notebook without a picture.
  if (auto ec = writeFileAtomic(wallpaperFile(dataDir_, kind), *bytes, kModePublic)) {
    logging::logf("papel de parede: %s", ec.message().c_str());
    return false;
  }
  std::error_code ignored;
  for (std::string_view other : kWallpaperKinds)
    if (other != kind) std::filesystem::remove(wallpaperFile(dataDir_, other), ignored);
  logging::logf("papel de parede: nova imagem (%s, %zu bytes)", std::string(kind).c_str(), bytes->size());
  return true;
}

void PictureReceiver::removeAll() {
  std::error_code ignored;
  for (std::string_view kind : kWallpaperKinds) std::filesystem::remove(wallpaperFile(dataDir_, kind), ignored);
}

}  // namespace tavelo::agente::features::wallpaper
