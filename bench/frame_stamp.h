#pragma once
// Every frame the tool sends carries its notebook and sequence number in a JPEG comment right
// after the start-of-image marker (decoders skip it), so the frame the console serves back says
// which one it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::bench {

struct FrameStamp {
  std::uint32_t notebook = 0;
  std::uint64_t seq = 0;
  bool operator==(const FrameStamp&) const = default;
};

// A kind 1 message (kind byte, then the stamped JPEG) built once; each frame only rewrites the
// stamp's digits, so sending costs no allocation.
class StampedFrame {
 public:
  // `jpeg` must start with the start-of-image marker.
  explicit StampedFrame(std::string_view jpeg);
  // The whole message carrying `stamp`; valid until the next call.
  std::string_view message(FrameStamp stamp);
  std::size_t jpegSize() const { return message_.size() - 1; }

 private:
  std::string message_;
};

// The stamp of a JPEG served by the console; nothing when it carries none.
std::optional<FrameStamp> readStamp(std::string_view jpeg);

}  // namespace tavelo::bench
