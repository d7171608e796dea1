#pragma once
// Binary messages: byte 0 is the kind, the rest the payload. Shorter than 2 bytes carries nothing.
#include <algorithm>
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

// The longest binary message of each kind a notebook sends, kind byte included: what both the
// agent's local channel and the console take, and no more.
constexpr std::size_t kScreenFrameCap = std::size_t{2} << 20;
constexpr std::size_t kScreenshotCap = std::size_t{16} << 20;
constexpr std::size_t kChunkMessageCap = kChunkSize + 1;

// The cap above for `kind`; 0 for the kinds the console does not take from notebooks.
constexpr std::size_t notebookBinaryCap(std::uint8_t kind) {
  switch (static_cast<BinKind>(kind)) {
    case BinKind::screenFrame: return kScreenFrameCap;
    case BinKind::screenshot: return kScreenshotCap;
    case BinKind::deliveryChunk: return kChunkMessageCap;
    default: return 0;
  }
}
// The longest of them all.
constexpr std::size_t kMaxNotebookBinary = std::max({kScreenFrameCap, kScreenshotCap, kChunkMessageCap});

}  // namespace tavelo::proto
