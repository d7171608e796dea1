#pragma once
// The panel's web files (panel/web/ and each capability's web/), compiled into the program at
// build time.
#include <optional>
#include <string_view>

namespace tavelo::professor::web {

// The bytes of the embedded file of that name, or nothing.
std::optional<std::string_view> file(std::string_view name);

}  // namespace tavelo::professor::web
