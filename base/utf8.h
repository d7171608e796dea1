#pragma once
// UTF-8 helpers: text from peers may be cut or malformed, and must never break a JSON writer
// or a log line.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavelo {

// Number of code points; each malformed byte counts as one.
std::size_t countCodePoints(std::string_view s);
// At most maxBytes bytes, never splitting a character.
std::string_view cutUtf8(std::string_view s, std::size_t maxBytes);
// The text with every malformed sequence replaced by U+FFFD.
std::string sanitizeUtf8(std::string_view s);
// Length of the well-formed sequence starting at s[i], or 0 when it is malformed.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i);
// For log lines: control characters written as \n, \r, \t or \xHH, backslashes doubled.
std::string escapeControls(std::string_view s);

}  // namespace tavelo
