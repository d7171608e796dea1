#pragma once
// What the console keeps of a notebook's hello: identifiers in the agent's form (proto/agent_id.h)
// and each text field cut to a bound, so a student cannot make the
// console store, save or serve more than a line per field.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "proto/agent_id.h"
#include "proto/msg.h"

namespace tavelo::professor {

inline constexpr std::size_t kFieldCap = 256;  // host, user, edition, interface, version
inline constexpr std::size_t kMacsMax = 16;
inline constexpr std::size_t kMacCap = 128;  // an adapter's name, "=", its address

using proto::isAgentId;
// At most kFieldCap bytes, cut at a character boundary.
std::string boundedField(std::string_view text);
// At most kMacsMax entries of at most kMacCap bytes each.
std::vector<std::string> boundedMacs(const std::vector<std::string>& macs);
// Only the fields a record keeps, each within its bound.
proto::Msg boundedHello(const proto::Msg& hello);

}  // namespace tavelo::professor
