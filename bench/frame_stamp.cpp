#include "bench/frame_stamp.h"

#include <charconv>
#include <cstdio>

namespace tavelo::bench {

namespace {

// FF D8 (start of image), FF FE (comment) and the comment's length (two bytes, counting
// themselves), then "tvbench " and two fixed-width hexadecimal numbers.
constexpr std::string_view kStartOfImage = "\xFF\xD8";
constexpr std::string_view kComment = "\xFF\xFE";
constexpr std::string_view kPrefix = "tvbench ";
constexpr std::size_t kNotebookDigits = 8;
constexpr std::size_t kSeqDigits = 16;
constexpr std::size_t kTextSize = kPrefix.size() + kNotebookDigits + 1 + kSeqDigits;
constexpr std::size_t kSegmentLength = kTextSize + 2;
constexpr std::size_t kTextOffset = kStartOfImage.size() + kComment.size() + 2;

template <class T>
std::optional<T> parseHex(std::string_view text) {
  T value = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

StampedFrame::StampedFrame(std::string_view jpeg) {
  message_.reserve(1 + jpeg.size() + kComment.size() + 2 + kTextSize);
  message_ += '\x01';
  message_ += kStartOfImage;
  message_ += kComment;
  message_ += static_cast<char>(kSegmentLength >> 8);
  message_ += static_cast<char>(kSegmentLength & 0xFF);
  message_.append(kTextSize, ' ');
  if (jpeg.starts_with(kStartOfImage)) message_ += jpeg.substr(kStartOfImage.size());
}

std::string_view StampedFrame::message(FrameStamp stamp) {
  char text[kTextSize + 1];
  std::snprintf(text, sizeof text, "%.*s%08x %016llx", static_cast<int>(kPrefix.size()), kPrefix.data(),
                stamp.notebook, static_cast<unsigned long long>(stamp.seq));
  message_.replace(1 + kTextOffset, kTextSize, text, kTextSize);
  return message_;
}

std::optional<FrameStamp> readStamp(std::string_view jpeg) {
  if (jpeg.size() < kTextOffset + kTextSize || !jpeg.starts_with(kStartOfImage) ||
      jpeg.substr(kStartOfImage.size(), kComment.size()) != kComment) {
    return std::nullopt;
  }
  const auto length = (static_cast<std::size_t>(static_cast<unsigned char>(jpeg[4])) << 8) |
                      static_cast<unsigned char>(jpeg[5]);
  const std::string_view text = jpeg.substr(kTextOffset, kTextSize);
  if (length != kSegmentLength || !text.starts_with(kPrefix) || text[kPrefix.size() + kNotebookDigits] != ' ')
    return std::nullopt;
  auto notebook = parseHex<std::uint32_t>(text.substr(kPrefix.size(), kNotebookDigits));
  auto seq = parseHex<std::uint64_t>(text.substr(kPrefix.size() + kNotebookDigits + 1));
  if (!notebook || !seq) return std::nullopt;
  return FrameStamp{*notebook, *seq};
}

}  // namespace tavelo::bench
