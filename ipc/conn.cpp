#include "ipc/conn.h"

namespace tavelo::ipc {

namespace {

class IpcCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "ipc"; }
  std::string message(int code) const override {
    switch (static_cast<IpcError>(code)) {
      case IpcError::frameTooLarge: return "quadro grande demais";
      case IpcError::unexpectedFirstFrame: return "primeiro quadro inesperado";
    }
    return "erro do canal local";
  }
};

}  // namespace

const std::error_category& ipcCategory() {
  static IpcCategory category;
  return category;
}

std::error_code make_error_code(IpcError e) { return {static_cast<int>(e), ipcCategory()}; }

std::string encodeHeader(char kind, std::uint32_t length) {
  std::string header(5, '\0');
  header[0] = kind;
  for (int i = 0; i < 4; ++i) header[1 + i] = static_cast<char>((length >> (24 - 8 * i)) & 0xff);
  return header;
}

std::error_code Conn::write(char kind, std::string_view payload, Millis limit) {
  if (payload.size() > kMaxFrame) return IpcError::frameTooLarge;
  std::lock_guard lock(writeMu_);
  // One deadline for header and payload together.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto left = [&] {
    if (limit.count() < 0) return kNoLimit;
    return std::max(Millis(0), std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()));
  };
  if (auto ec = socket_.writeAll(encodeHeader(kind, static_cast<std::uint32_t>(payload.size())), left())) return ec;
  return socket_.writeAll(payload, left());
}

std::error_code Conn::readHeader(char& kind, std::uint32_t& length, Millis limit) {
  unsigned char header[5];
  if (auto ec = socket_.readExact(reinterpret_cast<char*>(header), sizeof header, limit)) return ec;
  kind = static_cast<char>(header[0]);
  length = std::uint32_t(header[1]) << 24 | std::uint32_t(header[2]) << 16 | std::uint32_t(header[3]) << 8 | header[4];
  if (length > kMaxFrame) return IpcError::frameTooLarge;
  return {};
}

std::error_code Conn::read(Frame& frame, Millis limit) {
  std::uint32_t length = 0;
  if (auto ec = readHeader(frame.kind, length, limit)) return ec;
  frame.payload.resize(length);
  return socket_.readExact(frame.payload.data(), length, limit);
}

std::error_code Conn::readFirst(Frame& frame, Millis limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::uint32_t length = 0;
  if (auto ec = readHeader(frame.kind, length, limit)) return ec;
  const bool auth = frame.kind == static_cast<char>(Kind::auth) && length == kSecretSize;
  const bool help = frame.kind == static_cast<char>(Kind::help) && length == 0;
  if (!auth && !help) return IpcError::unexpectedFirstFrame;
  frame.payload.resize(length);
  auto left = std::max(Millis(0), std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()));
  return socket_.readExact(frame.payload.data(), length, left);
}

}  // namespace tavelo::ipc
