#pragma once
// A notebook's identifier: 32 lower-case hexadecimal characters the agent draws at its first start.
// The console keys every record by it, so both sides hold it to this one form.
#include <cstddef>
#include <string_view>

namespace tavelo::proto {

inline constexpr std::size_t kAgentIdLength = 32;

bool isAgentId(std::string_view id);

}  // namespace tavelo::proto
