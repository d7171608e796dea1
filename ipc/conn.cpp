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

namespace {

// The bytes of a payload are read in steps of this size, the buffer growing with each.
constexpr std::size_t kReadStep = 65536;

// What is left of `limit` after `start` (kNoLimit stays unbounded).
Millis leftOf(Millis limit, std::chrono::steady_clock::time_point start) {
  if (limit.count() < 0) return kNoLimit;
  const auto spent = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  return std::max(Millis(0), limit - spent);
}

}  // namespace

std::error_code Conn::write(Kind kind, std::string_view payload, Millis limit) {
  if (payload.size() > kMaxFrame) return IpcError::frameTooLarge;
  std::lock_guard lock(writeMu_);
  // One deadline for header and payload together.
  const auto start = std::chrono::steady_clock::now();
  if (auto ec = socket_.writeAll(encodeHeader(static_cast<char>(kind), static_cast<std::uint32_t>(payload.size())), limit)) return ec;
  return socket_.writeAll(payload, leftOf(limit, start));
}

std::error_code Conn::readHeader(Kind& kind, std::uint32_t& length, Millis limit) {
  unsigned char header[5];
  if (auto ec = socket_.readExact(reinterpret_cast<char*>(header), sizeof header, limit)) return ec;
  kind = static_cast<Kind>(header[0]);
  length = std::uint32_t(header[1]) << 24 | std::uint32_t(header[2]) << 16 | std::uint32_t(header[3]) << 8 | header[4];
  if (length > maxFrame_) return IpcError::frameTooLarge;
  return {};
}

std::error_code Conn::readPayload(std::string& payload, std::uint32_t length, Millis limit) {
  const auto start = std::chrono::steady_clock::now();
  payload.clear();
  while (payload.size() < length) {
    const std::size_t had = payload.size();
    payload.resize(had + std::min<std::size_t>(kReadStep, length - had));
    if (auto ec = socket_.readExact(payload.data() + had, payload.size() - had, leftOf(limit, start))) return ec;
  }
  return {};
}

std::error_code Conn::read(Frame& frame, Millis limit) {
  const auto start = std::chrono::steady_clock::now();
  std::uint32_t length = 0;
  if (auto ec = readHeader(frame.kind, length, limit)) return ec;
  return readPayload(frame.payload, length, leftOf(limit, start));
}

std::error_code Conn::readFirst(Frame& frame, Millis limit) {
  const auto start = std::chrono::steady_clock::now();
  std::uint32_t length = 0;
  if (auto ec = readHeader(frame.kind, length, limit)) return ec;
  const bool auth = frame.kind == Kind::auth && length == kSecretSize;
  const bool help = frame.kind == Kind::help && length == 0;
  if (!auth && !help) return IpcError::unexpectedFirstFrame;
  return readPayload(frame.payload, length, leftOf(limit, start));
}

}  // namespace tavelo::ipc
