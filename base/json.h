#pragma once
// Tolerant JSON reading (keys matched exactly first, then without regard to case; unknown keys
// ignored; null or missing leaves the value alone) and the small writing helpers the exact-order
// encoders need.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavelo::json {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Nothing when the text is not one valid JSON document.
std::optional<Json> parse(std::string_view text);

// The member named `key`: an exact match wins, otherwise the first match without regard to case.
const Json* member(const Json& object, std::string_view key);

// Each returns false when the member exists with another type; a missing or null member leaves
// `out` as it is and counts as success.
bool readString(const Json& object, std::string_view key, std::string& out);
bool readInt(const Json& object, std::string_view key, std::int64_t& out);
bool readBool(const Json& object, std::string_view key, bool& out);
bool readDouble(const Json& object, std::string_view key, double& out);
bool readStringList(const Json& object, std::string_view key, std::vector<std::string>& out);

// Appends `text` as a JSON string; malformed UTF-8 becomes U+FFFD.
void appendQuoted(std::string& out, std::string_view text);
// Shortest text that reads back as the same double ("0.5", "1e-07" style avoided: "1e-7").
std::string formatNumber(double value);
// Two-space indentation; text that came from outside never makes it throw.
std::string dumpIndented(const OrderedJson& value);
std::string dumpIndented(const Json& value);
std::string dumpCompact(const OrderedJson& value);

}  // namespace tavelo::json
