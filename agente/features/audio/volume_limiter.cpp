#include "agente/features/audio/volume_limiter.h"

#include <charconv>
#include <cmath>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"

namespace tavelo::agente::features::audio {

namespace {

constexpr std::chrono::seconds kToastEvery{30};

}  // namespace

int readVolumeLimit(const std::filesystem::path& file) {
  auto text = readFile(file, 64);
  if (!text) return kNoLimit;
  const std::string_view digits = trim(*text);
  int value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || value < 0 || value > kNoLimit) return kNoLimit;
  return value;
}

void VolumeLimiter::pass() {
  const int limit = readVolumeLimit(file_);
  if (limit >= kNoLimit) return;
  auto state = audio_.state();
  if (!state) return;  // the endpoint may be back on the next pass
  const int volume = static_cast<int>(std::lround(state->level * 100));
  if (volume <= limit) return;
  if (!audio_.setLevel(limit / 100.0).empty()) return;
  logging::logf("volume limitado: %d%% -> %d%%", volume, limit);
  const auto now = clock_.steadyNow();
  if (!lastToast_ || now - *lastToast_ > kToastEvery) {
    lastToast_ = now;
    if (out_.toast) out_.toast(limit);
  }
  if (out_.report) out_.report();
}

}  // namespace tavelo::agente::features::audio
