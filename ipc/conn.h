#pragma once
// The local channel between the agent service and its session helper: frames of one kind byte,
// a 4-byte big-endian length and the payload.
#include <cstdint>
#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "ipc/socket.h"

namespace tavelo::ipc {

enum class Kind : char {
  auth = 'A',    // helper -> service, first frame: the session secret
  help = 'H',    // help-request process -> service, first and only frame, empty
  json = 'J',    // one message as JSON text, both ways
  binary = 'B',  // one binary message (kind byte + data), both ways
};

inline constexpr std::uint32_t kMaxFrame = 67108864;  // 64 MiB
inline constexpr std::size_t kSecretSize = 32;

// A frame's kind byte as read: any byte may arrive, so a value outside the named ones is kept as is.
struct Frame {
  Kind kind{};
  std::string payload;
};

const std::error_category& ipcCategory();
enum class IpcError { frameTooLarge = 1, unexpectedFirstFrame = 2 };
std::error_code make_error_code(IpcError e);

// The 5 bytes before a payload: the kind byte as given (tests write any byte) and the length.
std::string encodeHeader(char kind, std::uint32_t length);

class Conn {
 public:
  // `maxFrame`: the longest payload this connection reads (at most kMaxFrame); a longer declared
  // length fails before anything is allocated.
  explicit Conn(Socket socket, std::uint32_t maxFrame = kMaxFrame)
      : socket_(std::move(socket)), maxFrame_(std::min(maxFrame, kMaxFrame)) {}

  // Writes one whole frame; concurrent writers never interleave. `limit` bounds the write.
  std::error_code write(Kind kind, std::string_view payload, Millis limit = kNoLimit);
  // Reads one frame (one reader at a time); `limit` bounds the whole frame. Fails with "quadro
  // grande demais" past the connection's cap. The payload grows as its bytes arrive, so a bare
  // header costs no memory.
  std::error_code read(Frame& frame, Millis limit = kNoLimit);
  // The first frame of a client that has not proved anything yet: only an "A" frame with a
  // 32-byte secret or an empty "H" frame is read; anything else fails before its payload is.
  std::error_code readFirst(Frame& frame, Millis limit);
  // Ends the connection; a reader in another thread returns.
  void shutdown() { socket_.shutdown(); }

 private:
  std::error_code readHeader(Kind& kind, std::uint32_t& length, Millis limit);
  std::error_code readPayload(std::string& payload, std::uint32_t length, Millis limit);

  Socket socket_;
  const std::uint32_t maxFrame_;
  std::mutex writeMu_;
};

}  // namespace tavelo::ipc

template <>
struct std::is_error_code_enum<tavelo::ipc::IpcError> : std::true_type {};
