#pragma once
// The teacher's audio commands.
#include <cstdint>
#include <string>

#include "agente/platform/audio.h"
#include "proto/audio.h"

namespace tavelo::agente::features::audio {

int clampPercent(std::int64_t percent);  // 0..100
// Mutes, unmutes or sets the volume; returns an error text, "" on success.
std::string setAudio(IAudio& audio, const proto::AudioCommand& command);

}  // namespace tavelo::agente::features::audio
