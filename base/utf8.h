#pragma once
// UTF-8 helpers: text from peers may be cut or malformed, and must never break a JSON writer
// or a log line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// Pairs UTF-16 units (as keyboards deliver them) into code points: a high surrogate waits in
// `high` for its low half; a stray low half gives nothing.
std::optional<char32_t> joinUtf16(char16_t& high, char16_t unit);

// One code point in UTF-8 (surrogates and values past U+10FFFF are the caller's to avoid).
std::string utf8Of(char32_t c);

// The code points of a text, each malformed byte as U+FFFD; and back.
std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view codePoints);

// Number of code points; each malformed byte counts as one.
std::size_t countCodePoints(std::string_view s);
// At most maxBytes bytes, never splitting a character.
std::string_view cutUtf8(std::string_view s, std::size_t maxBytes);
// The text with every malformed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view s);
// Length of the well-formed sequence starting at s[i], or 0 when it is malformed.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);
// For log lines: \n, \r and \t as such, other ASCII controls, DEL and malformed bytes as \xhh,
// C1 controls and the line and paragraph separators as \uhhhh, backslashes doubled. Read from
// the left, every escape stands for exactly one byte or character.
std::string escapeControls(std::string_view s);

// Room for one peer text (host, user, window title, file name) in a log line.
inline constexpr std::size_t kLogTextMax = 256;
// escapeControls cut, when longer than maxBytes, after a whole escape or character and ended with
// kCutMarker, which read from the left is no byte or character; at least the marker. For text
// from peers.
inline constexpr std::string_view kCutMarker = "\\...";
std::string escapeForLog(std::string_view s, std::size_t maxBytes = kLogTextMax);

}  // namespace tavelo
