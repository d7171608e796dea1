// Peer text is cut, cleaned and escaped before it reaches a log line, a JSON writer or a page.
// An independent decoder (by code point value, not by byte ranges) is the reference.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "check.h"

namespace {

// Length of the well-formed sequence at s[i], or 0: shortest form, at most U+10FFFF, no surrogate.
std::size_t referenceLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) return 1;
  const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (!len || lead >= 0xF8 || i + len > s.size()) return 0;
  std::uint32_t cp = lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  const std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < shortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool referenceValid(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = referenceLength(s, i);
    if (!len) return false;
    i += len;
  }
  return true;
}

void checkSequences(std::string_view s) {
  std::size_t points = 0;
  for (std::size_t i = 0; i < s.size(); ++points) {
    FUZZ_CHECK(tavelo::utf8SequenceLength(s, i) == referenceLength(s, i));
    const std::size_t len = referenceLength(s, i);
    i += len ? len : 1;
  }
  FUZZ_CHECK(tavelo::countCodePoints(s) == points);
}

void checkCut(std::string_view s, std::size_t maxBytes) {
  const std::string_view cut = tavelo::cutUtf8(s, maxBytes);
  FUZZ_CHECK(cut.data() == s.data() && cut.size() <= s.size());
  if (s.size() <= maxBytes) {
    FUZZ_CHECK(cut.size() == s.size());
    return;
  }
  FUZZ_CHECK(cut.size() <= maxBytes);
  // Never splits: the two halves hold as many characters as the whole.
  const std::string_view rest = s.substr(cut.size());
  FUZZ_CHECK(tavelo::countCodePoints(cut) + tavelo::countCodePoints(rest) == tavelo::countCodePoints(s));
  // Keeps as much as fits: the next character would not.
  const std::size_t next = referenceLength(s, cut.size());
  FUZZ_CHECK(cut.size() + (next ? next : 1) > maxBytes);
}

void checkSanitize(std::string_view s) {
  const std::string clean = tavelo::sanitizeUtf8(s);
  FUZZ_CHECK(referenceValid(clean));
  FUZZ_CHECK(tavelo::sanitizeUtf8(clean) == clean);
  if (referenceValid(s)) FUZZ_CHECK(clean == s);
  // Each malformed byte becomes one three-byte replacement character.
  FUZZ_CHECK(tavelo::countCodePoints(clean) == tavelo::countCodePoints(s));
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool hexDigits(std::string_view e, std::size_t at, std::size_t count) {
  if (at + count > e.size()) return false;
  for (std::size_t k = 0; k < count; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(e[at + k]))) return false;
  return true;
}

// Reads an escaped log text back: the escaping must be unambiguous. `cut` tells whether it ended
// in the cut marker.
std::string unescape(std::string_view e, bool& cut) {
  std::string out;
  cut = false;
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i] != '\\') {
      out += e[i];
      continue;
    }
    FUZZ_CHECK(i + 1 < e.size());
    const char c = e[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 't') out += '\t';
    else if (c == '\\') out += '\\';
    else if (c == 'x') {
      FUZZ_CHECK(hexDigits(e, i + 1, 2));
      out += static_cast<char>(std::stoi(std::string(e.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else if (c == 'u') {
      FUZZ_CHECK(hexDigits(e, i + 1, 4));
      appendUtf8(out, static_cast<std::uint32_t>(std::stoi(std::string(e.substr(i + 1, 4)), nullptr, 16)));
      i += 4;
    } else {
      FUZZ_CHECK(e.substr(i - 1) == tavelo::kCutMarker);
      cut = true;
      break;
    }
  }
  return out;
}

// What may not reach a log line: C0 and C1 controls, DEL, malformed bytes, line and paragraph
// separators.
void checkLogSafe(std::string_view e) {
  FUZZ_CHECK(referenceValid(e));
  for (std::size_t i = 0; i < e.size(); ++i) {
    const auto c = static_cast<unsigned char>(e[i]);
    FUZZ_CHECK(c >= 0x20 && c != 0x7F);
    const auto next = i + 1 < e.size() ? static_cast<unsigned char>(e[i + 1]) : 0;
    FUZZ_CHECK(!(c == 0xC2 && next >= 0x80 && next < 0xA0));
  }
  FUZZ_CHECK(e.find("\xE2\x80\xA8") == std::string_view::npos && e.find("\xE2\x80\xA9") == std::string_view::npos);
}

void checkEscape(std::string_view s, std::size_t maxBytes) {
  const std::string escaped = tavelo::escapeControls(s);
  checkLogSafe(escaped);
  bool cut = true;
  FUZZ_CHECK(unescape(escaped, cut) == s && !cut);

  const std::string bounded = tavelo::escapeForLog(s, maxBytes);
  checkLogSafe(bounded);
  if (escaped.size() <= maxBytes) {
    FUZZ_CHECK(bounded == escaped);
    return;
  }
  FUZZ_CHECK(bounded.size() <= std::max(maxBytes, tavelo::kCutMarker.size()));
  // A prefix of whole characters, escaped as on its own, with as much as leaves room for the marker.
  const std::string kept = unescape(bounded, cut);
  FUZZ_CHECK(cut && s.starts_with(kept));
  const std::string_view keptEscaped = std::string_view(bounded).substr(0, bounded.size() - tavelo::kCutMarker.size());
  FUZZ_CHECK(tavelo::escapeControls(kept) == keptEscaped);
  const std::size_t next = referenceLength(s, kept.size());
  FUZZ_CHECK(tavelo::escapeControls(s.substr(0, kept.size() + (next ? next : 1))).size() + tavelo::kCutMarker.size() >
             maxBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::size_t maxBytes = input.ConsumeIntegralInRange<std::size_t>(0, 300);
  const std::string text = input.ConsumeRemainingBytesAsString();
  checkSequences(text);
  checkCut(text, maxBytes);
  checkSanitize(text);
  checkEscape(text, maxBytes);
  return 0;
}
