#pragma once
// The default playback device's volume and mute state.
#include <string>

#include "base/result.h"

namespace tavelo::agente {

struct AudioState {
  bool muted = false;
  double level = 0;  // master volume, 0..1
};

class IAudio {
 public:
  virtual ~IAudio() = default;
  // The default playback device's state.
  virtual Result<AudioState> state() = 0;
  virtual std::string setMuted(bool muted) = 0;     // error text, "" on success
  virtual std::string setLevel(double level) = 0;   // 0..1; error text, "" on success
};

}  // namespace tavelo::agente
