#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavelo {

// Decodes a query component: %XX escapes and '+' as a blank. Nothing when an escape is broken.
std::optional<std::string> unescapeQueryComponent(std::string_view text);
// Escapes a query component (unreserved characters stay, blank becomes '+').
std::string escapeQueryComponent(std::string_view text);
// The first value of `name` in a raw query string ("a=1&b=2"); nothing when absent.
std::optional<std::string> queryParam(std::string_view query, std::string_view name);

}  // namespace tavelo
