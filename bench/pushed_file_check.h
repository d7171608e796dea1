#pragma once
// What one notebook received of a file pushed to it ("filebegin", chunks of kind 3, "fileend"),
// checked byte for byte against what was sent, as it arrives. Shared-folder transfers and other
// messages pass by unchecked.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavelo::bench {

class PushedFileCheck {
 public:
  // `name` and `expected` are what was sent; `expected` must outlive the check.
  PushedFileCheck(std::string name, std::string_view expected) : name_(std::move(name)), expected_(expected) {}

  void onText(std::string_view payload);
  void onBinary(std::string_view payload);

  // The closing message came after exactly the expected bytes, every one of them equal.
  bool complete() const { return state_ == State::complete; }
  // A wrong size, a wrong byte, bytes past the end or a closing message too early.
  bool failed() const { return state_ == State::failed; }
  std::uint64_t received() const { return offset_; }

 private:
  enum class State { waiting, receiving, complete, failed };
  void fail() { state_ = State::failed; }

  const std::string name_;
  const std::string_view expected_;
  State state_ = State::waiting;
  std::uint64_t offset_ = 0;
};

}  // namespace tavelo::bench
