#pragma once
// The teacher's audio commands.
#include <cstdint>
#include <string>
#include <string_view>

#include "agente/platform/platform.h"

namespace tavelo::agente::features::audio {

int clampPercent(std::int64_t percent);  // 0..100
// "mute", "unmute" or "volume" with a percent; returns an error text, "" on success.
std::string setAudio(IAudio& audio, std::string_view command, std::int64_t percent);

}  // namespace tavelo::agente::features::audio
