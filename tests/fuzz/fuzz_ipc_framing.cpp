// The service reads frames from the session helper, which the student controls. The input is
// the byte stream of one connection, fed in-process through a socket pair: every frame read
// must be exactly the bytes it came from (written back through the same channel), the stream
// must end with the error its last bytes call for, and a first frame is taken only when it is a
// secret or a help request.
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "check.h"
#include "ipc/conn.h"

namespace {

using namespace tavelo::ipc;
using namespace std::chrono_literals;

constexpr Millis kLimit = 2000ms;  // the bytes are all there: a wait this long is a fault
constexpr std::size_t kHeaderSize = 5;

// One connection whose peer has sent `bytes` and hung up.
Socket connectionCarrying(std::string_view bytes) {
  int ends[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
  Socket peer(ends[1]);
  FUZZ_CHECK(!peer.writeAll(bytes, kLimit));
  peer.shutdown();
  return Socket(ends[0]);
}

std::uint32_t declaredLength(std::string_view header) {
  std::uint32_t length = 0;
  for (std::size_t i = 1; i < kHeaderSize; ++i) length = length << 8 | static_cast<unsigned char>(header[i]);
  return length;
}

// What the stream reads as: the frames, written back through a channel, and the final error.
std::pair<std::string, std::error_code> readAll(std::string_view bytes) {
  Conn reader(connectionCarrying(bytes));
  int ends[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
  Conn writer{Socket(ends[0])};
  Socket copy(ends[1]);
  std::string out;
  Frame frame;
  std::error_code ec;
  while (!(ec = reader.read(frame, kLimit))) {
    FUZZ_CHECK(!writer.write(frame.kind, frame.payload, kLimit));
    // Taken off at once: a socket buffer holds only a few dozen small writes.
    const std::size_t before = out.size();
    out.resize(before + kHeaderSize + frame.payload.size());
    FUZZ_CHECK(!copy.readExact(out.data() + before, out.size() - before, kLimit));
  }
  return {std::move(out), ec};
}

void checkFrames(std::string_view bytes) {
  const auto [copied, ec] = readAll(bytes);
  FUZZ_CHECK(bytes.substr(0, copied.size()) == copied);
  const std::string_view rest = bytes.substr(copied.size());
  if (rest.size() >= kHeaderSize && declaredLength(rest) > kMaxFrame)
    FUZZ_CHECK(ec == IpcError::frameTooLarge);
  else
    FUZZ_CHECK(ec == std::errc::connection_reset);  // the peer hung up before a whole frame
}

void checkFirstFrame(std::string_view bytes) {
  Conn conn(connectionCarrying(bytes));
  Frame frame;
  const std::error_code ec = conn.readFirst(frame, kLimit);
  if (bytes.size() < kHeaderSize) {
    FUZZ_CHECK(ec == std::errc::connection_reset);
    return;
  }
  const char kind = bytes[0];
  const std::uint32_t length = declaredLength(bytes);
  const bool auth = kind == 'A' && length == kSecretSize;
  const bool help = kind == 'H' && length == 0;
  if (length > kMaxFrame) {
    FUZZ_CHECK(ec == IpcError::frameTooLarge);
  } else if (!auth && !help) {
    FUZZ_CHECK(ec == IpcError::unexpectedFirstFrame);
  } else if (bytes.size() < kHeaderSize + length) {
    FUZZ_CHECK(ec == std::errc::connection_reset);
  } else {
    FUZZ_CHECK(!ec && static_cast<char>(frame.kind) == kind && frame.payload == bytes.substr(kHeaderSize, length));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Within one socket buffer, so feeding the pair never blocks.
  if (size > 65536) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkFrames(bytes);
  checkFirstFrame(bytes);
  return 0;
}
