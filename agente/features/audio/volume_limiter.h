#pragma once
// The room's volume limit on this notebook: the service keeps it in "volmax.txt" (the student
// can only read it); every pass of the limiter brings a louder volume down to it, logs that and,
// at most once every 30 seconds, tells the student.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "agente/platform/audio.h"
#include "agente/platform/clock.h"

namespace tavelo::agente::features::audio {

inline constexpr const char* kVolumeLimitFile = "volmax.txt";
inline constexpr int kNoLimit = 100;

// The limit a "volmax.txt" holds: its trimmed text as a whole number from 0 to 100; anything
// else, and a missing file, is no limit.
int readVolumeLimit(const std::filesystem::path& file);

class VolumeLimiter {
 public:
  struct Outputs {
    std::function<void(int limit)> toast;
    std::function<void()> report;  // the audio state, to the console
  };
  VolumeLimiter(IAudio& audio, IClock& clock, std::filesystem::path file, Outputs out)
      : audio_(audio), clock_(clock), file_(std::move(file)), out_(std::move(out)) {}

  // One pass: reads the limit and the volume, and lowers the volume when it is above.
  void pass();

 private:
  IAudio& audio_;
  IClock& clock_;
  const std::filesystem::path file_;
  const Outputs out_;
  std::optional<std::chrono::steady_clock::time_point> lastToast_;
};

}  // namespace tavelo::agente::features::audio
