#include "base/json.h"

#include <charconv>
#include <cmath>

#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::json {

std::optional<Json> parse(std::string_view text) {
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto exact = object.find(std::string(key));
  if (exact != object.end()) return &*exact;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (iequals(it.key(), key)) return &it.value();
  return nullptr;
}

namespace {

// Finds a non-null member; `present` says whether there is one to read.
const Json* present(const Json& object, std::string_view key) {
  const Json* v = member(object, key);
  return v && !v->is_null() ? v : nullptr;
}

}  // namespace

bool readString(const Json& object, std::string_view key, std::string& out) {
  const Json* v = present(object, key);
  if (!v) return true;
  if (!v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

bool readInt(const Json& object, std::string_view key, std::int64_t& out) {
  const Json* v = present(object, key);
  if (!v) return true;
  // Unsigned first: is_number_integer() is true for unsigned numbers too, and reading one above
  // the int64 range as signed would wrap it into a negative value.
  if (v->is_number_unsigned()) {
    auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
    out = static_cast<std::int64_t>(u);
    return true;
  }
  if (v->is_number_integer()) {
    out = v->get<std::int64_t>();
    return true;
  }
  return false;  // fractions and other types do not fit an integer field
}

bool readBool(const Json& object, std::string_view key, bool& out) {
  const Json* v = present(object, key);
  if (!v) return true;
  if (!v->is_boolean()) return false;
  out = v->get<bool>();
  return true;
}

bool readDouble(const Json& object, std::string_view key, double& out) {
  const Json* v = present(object, key);
  if (!v) return true;
  if (!v->is_number()) return false;
  out = v->get<double>();
  return true;
}

bool readStringList(const Json& object, std::string_view key, std::vector<std::string>& out) {
  const Json* v = present(object, key);
  if (!v) return true;
  if (!v->is_array()) return false;
  std::vector<std::string> list;
  for (const Json& item : *v) {
    if (!item.is_string()) return false;
    list.push_back(item.get<std::string>());
  }
  out = std::move(list);
  return true;
}

namespace {

// Printable ASCII other than the two characters JSON must escape.
bool plainAscii(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

void appendEscapedAscii(std::string& out, unsigned char c) {
  static constexpr char hex[] = "0123456789abcdef";
  switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: {
      const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
      out.append(escaped, sizeof escaped);
    }
  }
}

}  // namespace

void appendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain text goes in as one piece: the notebook list is almost nothing else, and a byte at a
    // time was most of its cost.
    std::size_t plainEnd = i;
    while (plainEnd < text.size() && plainAscii(static_cast<unsigned char>(text[plainEnd]))) ++plainEnd;
    out.append(text.data() + i, plainEnd - i);
    i = plainEnd;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      appendEscapedAscii(out, c);
      ++i;
    } else if (std::size_t len = utf8SequenceLength(text, i)) {
      out.append(text.data() + i, len);
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  out.push_back('"');
}

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return "0";  // JSON has no NaN or infinity
  char buf[64];
  const double magnitude = std::fabs(value);
  const bool scientific = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  auto result = std::to_chars(buf, buf + sizeof buf, value,
                              scientific ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buf, result.ptr);
  // "1e-07" -> "1e-7": the exponent needs no leading zeros
  auto e = text.find('e');
  if (e != std::string::npos) {
    std::size_t digits = e + 2;
    while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  }
  return text;
}

std::string dumpIndented(const OrderedJson& value) {
  return value.dump(2, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string dumpIndented(const Json& value) {
  return value.dump(2, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string dumpCompact(const OrderedJson& value) {
  return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

}  // namespace tavelo::json
