#include "agente/features/audio/volume.h"
#include "agente/platform/audio.h"

#include <algorithm>

namespace tavelo::agente::features::audio {

int clampPercent(std::int64_t percent) { return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100)); }

std::string setAudio(IAudio& audio, const proto::AudioCommand& command) {
  using Action = proto::AudioCommand::Action;
  switch (command.action) {
    case Action::mute:
      return audio.setMuted(true);
    case Action::unmute:
      return audio.setMuted(false);
    case Action::setVolume:
      break;
  }
  return audio.setLevel(clampPercent(command.percent) / 100.0);
}

}  // namespace tavelo::agente::features::audio
