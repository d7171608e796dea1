#include "base/utf8.h"

#include <cstdio>
#include <utility>

namespace tavelo {

std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return len;
}

std::size_t countCodePoints(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    std::size_t len = utf8SequenceLength(s, i);
    i += len ? len : 1;
  }
  return count;
}

std::string_view cutUtf8(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  std::size_t end = 0;
  while (end < s.size()) {
    std::size_t len = utf8SequenceLength(s, end);
    if (!len) len = 1;
    if (end + len > maxBytes) break;
    end += len;
  }
  return s.substr(0, end);
}

std::string sanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = utf8SequenceLength(s, i);
    if (len) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

namespace {

void appendHex(std::string& out, const char* format, unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, format, value);
  out += buf;
}

// Appends the escaped form of the byte or character at s[i]; returns how many bytes it took.
std::size_t appendEscaped(std::string& out, std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const std::size_t len = utf8SequenceLength(s, i);
  if (len == 0) {
    appendHex(out, "\\x%02x", byte(0));
    return 1;
  }
  if (len == 1) {
    switch (byte(0)) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (byte(0) < 0x20 || byte(0) == 0x7F) appendHex(out, "\\x%02x", byte(0));
        else out += s[i];
    }
    return 1;
  }
  const bool c1 = len == 2 && byte(0) == 0xC2 && byte(1) < 0xA0;  // U+0080..U+009F
  const bool separator = len == 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9);
  if (c1) appendHex(out, "\\u%04x", byte(1));
  else if (separator) appendHex(out, "\\u%04x", 0x2000u | (byte(2) & 0x3Fu));
  else out.append(s.substr(i, len));
  return len;
}

}  // namespace

std::string escapeForLog(std::string_view s, std::size_t maxBytes) {
  std::string out;
  std::size_t keep = 0;  // the longest whole-escape prefix that leaves room for the marker
  for (std::size_t i = 0; i < s.size();) {
    if (out.size() + kCutMarker.size() <= maxBytes) keep = out.size();
    i += appendEscaped(out, s, i);
    if (out.size() > maxBytes) {
      out.resize(keep);
      out += kCutMarker;
      return out;
    }
  }
  return out;
}

std::string escapeControls(std::string_view s) { return escapeForLog(s, std::string_view::npos); }

std::string utf8Of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | (c >> 6));
    s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | (c >> 12));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | (c >> 18));
    s += char(0x80 | ((c >> 12) & 0x3F));
    s += char(0x80 | ((c >> 6) & 0x3F));
    s += char(0x80 | (c & 0x3F));
  }
  return s;
}

std::optional<char32_t> joinUtf16(char16_t& high, char16_t unit) {
  if (unit >= 0xD800 && unit < 0xDC00) {
    high = unit;
    return std::nullopt;
  }
  const char16_t pending = std::exchange(high, char16_t{0});
  if (unit < 0xDC00 || unit >= 0xE000) return unit;
  if (!pending) return std::nullopt;
  return 0x10000 + ((char32_t(pending) - 0xD800) << 10) + (unit - 0xDC00);
}

std::string encodeUtf8(std::u32string_view codePoints) {
  std::string out;
  for (char32_t c : codePoints) out += utf8Of(c);
  return out;
}

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = utf8SequenceLength(s, i);
    if (len == 0) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    const auto lead = static_cast<unsigned char>(s[i]);
    char32_t c = len == 1 ? lead : lead & (0xFF >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += len;
  }
  return out;
}

}  // namespace tavelo
