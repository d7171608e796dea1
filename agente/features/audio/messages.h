#pragma once
// Audio's messages: the percent of "volume" and "volmax" in d, and the helper's "audio" report
// (b muted, d level in percent).
#include <cmath>
#include <cstdint>

#include "agente/platform/platform.h"
#include "proto/msg.h"

namespace tavelo::agente::features::audio {

inline std::int64_t readPercent(const proto::Msg& msg) { return msg.D; }

inline proto::Msg audioReport(const AudioState& state) {
  proto::Msg audio;
  audio.T = "audio";
  audio.B = state.muted;
  audio.D = std::lround(state.level * 100);
  return audio;
}

}  // namespace tavelo::agente::features::audio
