#include "bench/pushed_file_check.h"

#include <cstring>

#include "proto/binary.h"
#include "proto/files.h"
#include "proto/msg.h"

namespace tavelo::bench {

void PushedFileCheck::onText(std::string_view payload) {
  const auto msg = proto::decode(payload);
  if (!msg || state_ == State::failed || state_ == State::complete) return;
  if (msg->T == proto::kFileBeginType) {
    const auto header = proto::readFileBegin(*msg);
    if (!header || header->name != name_) return;  // another transfer (the shared folder's)
    if (state_ == State::receiving || header->size != static_cast<std::int64_t>(expected_.size())) return fail();
    state_ = State::receiving;
  } else if (msg->T == proto::kFileEndType && state_ == State::receiving && msg->Text == name_) {
    state_ = offset_ == expected_.size() ? State::complete : State::failed;
  }
}

void PushedFileCheck::onBinary(std::string_view payload) {
  if (state_ != State::receiving || payload.size() < proto::kMinBinaryMessage ||
      static_cast<std::uint8_t>(payload[0]) != static_cast<std::uint8_t>(proto::BinKind::fileChunk))
    return;
  const std::string_view data = payload.substr(1);
  if (data.size() > expected_.size() - offset_ || std::memcmp(data.data(), expected_.data() + offset_, data.size()) != 0)
    return fail();
  offset_ += data.size();
}

}  // namespace tavelo::bench
