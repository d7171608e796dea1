#pragma once
// The one palette every window the agent draws shares.
#include <cstdint>

namespace tavelo::agente::ui {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color colBg{11, 18, 32};
inline constexpr Color colCard{17, 24, 39};
inline constexpr Color colTrack{31, 41, 55};
inline constexpr Color colBorder{43, 54, 72};
inline constexpr Color colText{241, 245, 249};
inline constexpr Color colMuted{148, 163, 184};
inline constexpr Color colBlue{59, 130, 246};
inline constexpr Color colBlueDark{37, 99, 235};
inline constexpr Color colGreen{34, 197, 94};
inline constexpr Color colAmber{245, 158, 11};
inline constexpr Color colViolet{139, 92, 246};
inline constexpr Color colBadge{30, 46, 82};

// Pictograms of the symbol font, by code point.
namespace glyph {
inline constexpr char32_t lock = 0xE72E, openLock = 0xE785, warning = 0xE7BA, check = 0xE73E,
                          download = 0xE896, upload = 0xE898, muted = 0xE74F, speaker = 0xE767,
                          globe = 0xE774, info = 0xE946, cross = 0xE8BB, monitor = 0xE7F4,
                          question = 0xE897, apps = 0xE71D, message = 0xE8BD;
}

}  // namespace tavelo::agente::ui
