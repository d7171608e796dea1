// Text messages from notebooks: whatever decodes is relayed, stored and re-served through the
// encoder, so the encoding of a decoded record must be strict JSON that decodes to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "check.h"
#include "proto/msg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  const auto msg = proto::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!msg) return 0;

  const std::string encoded = proto::encode(*msg);
  // Strict JSON text: no raw control bytes and nothing malformed for a browser or a log to trip on.
  for (unsigned char c : encoded) FUZZ_CHECK(c >= 0x20);
  FUZZ_CHECK(sanitizeUtf8(encoded) == encoded);

  const auto again = proto::decode(encoded);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *msg);
  // One record, one encoding: stored files and relayed copies never drift.
  FUZZ_CHECK(proto::encode(*again) == encoded);
  return 0;
}
