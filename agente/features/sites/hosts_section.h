#pragma once
// The agent's own section of the hosts file, between its begin and end markers.
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::agente::features::sites {

inline constexpr std::string_view kHostsBegin = "# >>> Orbela begin";
inline constexpr std::string_view kHostsEnd = "# <<< Orbela end";

// The file without the old section and its blank tail, with a new section for `domains` (none
// when empty), lines joined with "\r\n" and a final one. A begin marker without its end drops
// only itself and the blocking lines right after it: the owner's own lines always stay.
std::string rewriteHosts(std::string_view current, const std::vector<std::string>& domains);

}  // namespace tavelo::agente::features::sites
