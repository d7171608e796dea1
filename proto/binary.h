#pragma once
// Binary messages: byte 0 is the kind, the rest the payload. Shorter than 2 bytes carries nothing.
#include <cstddef>
#include <cstdint>

namespace tavelo::proto {

enum class BinKind : std::uint8_t {
  screenFrame = 1,    // notebook -> console: JPEG thumbnail or live frame
  screenshot = 2,     // notebook -> console: full-size JPEG
  fileChunk = 3,      // console -> notebook: part of a file being sent
  deliveryChunk = 4,  // notebook -> console: part of a student's delivery
  windowFrame = 5,    // console -> notebook: JPEG of a shared window
};

constexpr std::size_t kChunkSize = 262144;
constexpr std::size_t kMinBinaryMessage = 2;

}  // namespace tavelo::proto
