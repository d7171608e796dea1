// Query strings reach the panel from any local page: escaping must read back exactly, a
// parameter is its first occurrence, and no escape reads past the text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/url.h"
#include "check.h"

namespace {

bool escapedByte(char c) {
  const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
  return unreserved || c == '+' || c == '%';
}

void checkEscape(const std::string& text) {
  const std::string escaped = tavelo::escapeQueryComponent(text);
  for (char c : escaped) FUZZ_CHECK(escapedByte(c));
  FUZZ_CHECK(tavelo::unescapeQueryComponent(escaped) == text);
}

void checkUnescape(const std::string& text) {
  const auto plain = tavelo::unescapeQueryComponent(text);
  if (!plain) {
    FUZZ_CHECK(text.find('%') != std::string::npos);  // only a broken escape is refused
    return;
  }
  FUZZ_CHECK(plain->size() <= text.size());
  // Each escape turns three bytes into one, everything else stays one byte.
  FUZZ_CHECK((text.size() - plain->size()) % 2 == 0);
}

void checkParam(const std::string& query, const std::string& name, const std::string& value) {
  const std::string pair = tavelo::escapeQueryComponent(name) + "=" + tavelo::escapeQueryComponent(value);
  FUZZ_CHECK(tavelo::queryParam(pair + "&" + query, name) == value);
  const auto found = tavelo::queryParam(query, name);
  if (found) FUZZ_CHECK(tavelo::queryParam(query + "&" + pair, name) == found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(64);
  const std::string value = input.ConsumeRandomLengthString(64);
  const std::string query = input.ConsumeRemainingBytesAsString();
  for (const std::string* text : {&name, &value, &query}) {
    checkEscape(*text);
    checkUnescape(*text);
  }
  checkParam(query, name, value);
  return 0;
}
