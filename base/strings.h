#pragma once
// Small text helpers used across the tree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo {

std::string_view trim(std::string_view s);  // ASCII white space at both ends
std::string toLower(std::string_view s);    // ASCII only
std::string toUpper(std::string_view s);    // ASCII only
bool iequals(std::string_view a, std::string_view b);
bool icontains(std::string_view haystack, std::string_view needle);
std::vector<std::string> split(std::string_view s, char sep);
std::string hexEncode(std::string_view bytes);  // lower case
// A whole decimal number (optional leading '-'), or nothing.
std::optional<std::int64_t> parseInt(std::string_view s);
// Compares without leaking where the first difference is.
bool constantTimeEquals(std::string_view a, std::string_view b);

}  // namespace tavelo
