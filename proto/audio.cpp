#include "proto/audio.h"

namespace tavelo::proto {

namespace {

constexpr std::string_view kMute = "mute";
constexpr std::string_view kUnmute = "unmute";
constexpr std::string_view kVolume = "volume";
constexpr std::string_view kAudioType = "audio";
constexpr std::string_view kVolumeLimit = "volmax";

std::string_view commandName(AudioCommand::Action action) {
  switch (action) {
    case AudioCommand::Action::mute:
      return kMute;
    case AudioCommand::Action::unmute:
      return kUnmute;
    case AudioCommand::Action::setVolume:
      break;
  }
  return kVolume;
}

}  // namespace

Msg toAudioCommand(const AudioCommand& audio) {
  Msg m = command(std::string(commandName(audio.action)));
  if (audio.action == AudioCommand::Action::setVolume) m.D = audio.percent;
  return m;
}

std::optional<AudioCommand> readAudioCommand(const Msg& msg) {
  if (isCommand(msg, kMute)) return AudioCommand{AudioCommand::Action::mute};
  if (isCommand(msg, kUnmute)) return AudioCommand{AudioCommand::Action::unmute};
  if (isCommand(msg, kVolume)) return AudioCommand{AudioCommand::Action::setVolume, msg.D};
  return std::nullopt;
}

Msg toAudioReport(const AudioReport& report) {
  Msg m;
  m.T = kAudioType;
  m.B = report.muted;
  m.D = report.percent;
  return m;
}

std::optional<AudioReport> readAudioReport(const Msg& msg) {
  if (msg.T != kAudioType) return std::nullopt;
  return AudioReport{msg.B, msg.D};
}

Msg toVolumeLimitCommand(std::int64_t percent) {
  Msg m = command(std::string(kVolumeLimit));
  m.D = percent;
  return m;
}

std::optional<std::int64_t> readVolumeLimitCommand(const Msg& msg) {
  if (!isCommand(msg, kVolumeLimit)) return std::nullopt;
  return msg.D;
}

}  // namespace tavelo::proto
