// The exact-order encoders write peer text and numbers by hand: any bytes must come out as one
// JSON string that reads back as the text made valid, and any finite double as a number that
// reads back to the same double. Dumping peer text never throws.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/utf8.h"
#include "check.h"

namespace {

void checkQuoted(std::string_view text) {
  std::string out = "[";  // appends, never replaces what is there
  tavelo::json::appendQuoted(out, text);
  FUZZ_CHECK(out.front() == '[');
  const std::string quoted = out.substr(1);
  for (unsigned char c : quoted) FUZZ_CHECK(c >= 0x20);
  const auto back = tavelo::json::parse(quoted);
  FUZZ_CHECK(back && back->is_string());
  FUZZ_CHECK(back->get<std::string>() == tavelo::sanitizeUtf8(text));
}

void checkNumber(double value) {
  const std::string text = tavelo::json::formatNumber(value);
  if (!std::isfinite(value)) {
    FUZZ_CHECK(text == "0");
    return;
  }
  const auto back = tavelo::json::parse(text);
  FUZZ_CHECK(back && back->is_number());
  FUZZ_CHECK(back->get<double>() == value);
  const auto e = text.find('e');
  if (e != std::string::npos) {
    const std::size_t digit = e + 1 + (text[e + 1] == '-' || text[e + 1] == '+');
    FUZZ_CHECK(digit < text.size() && text[digit] != '0');  // "1e-7", never "1e-07"
  }
}

void checkDump(const std::string& text) {
  tavelo::json::OrderedJson object;
  object[text] = text;
  for (const std::string& dumped : {tavelo::json::dumpIndented(object), tavelo::json::dumpCompact(object),
                                    tavelo::json::dumpIndented(tavelo::json::Json(text))}) {
    FUZZ_CHECK(tavelo::json::parse(dumped).has_value());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkQuoted(text);
  checkDump(text);
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    checkNumber(value);
  }
  return 0;
}
