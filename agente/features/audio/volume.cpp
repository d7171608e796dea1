#include "agente/features/audio/volume.h"

#include <algorithm>

namespace tavelo::agente::features::audio {

int clampPercent(std::int64_t percent) { return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100)); }

std::string setAudio(IAudio& audio, std::string_view command, std::int64_t percent) {
  if (command == "mute") return audio.setMuted(true);
  if (command == "unmute") return audio.setMuted(false);
  if (command == "volume") return audio.setLevel(clampPercent(percent) / 100.0);
  return "comando de audio desconhecido: " + std::string(command);
}

}  // namespace tavelo::agente::features::audio
