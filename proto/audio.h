#pragma once
// Sound on the wire: the teacher's commands ("mute", "unmute", "volume" with `d` in percent),
// the notebook's "audio" report (`b` muted, `d` volume in percent) and the volume limit
// ("volmax" with `d` in percent, 100 meaning none).
#include <cstdint>
#include <optional>

#include "proto/msg.h"

namespace tavelo::proto {

struct AudioCommand {
  enum class Action { mute, unmute, setVolume };
  Action action = Action::mute;
  std::int64_t percent = 0;  // setVolume only

  bool operator==(const AudioCommand&) const = default;
};

Msg toAudioCommand(const AudioCommand& command);
std::optional<AudioCommand> readAudioCommand(const Msg& msg);

struct AudioReport {
  bool muted = false;
  std::int64_t percent = 0;

  bool operator==(const AudioReport&) const = default;
};

Msg toAudioReport(const AudioReport& report);
std::optional<AudioReport> readAudioReport(const Msg& msg);

Msg toVolumeLimitCommand(std::int64_t percent);
std::optional<std::int64_t> readVolumeLimitCommand(const Msg& msg);

}  // namespace tavelo::proto
