#include "proto/agent_id.h"

#include <algorithm>

namespace tavelo::proto {

bool isAgentId(std::string_view id) {
  return id.size() == kAgentIdLength &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace tavelo::proto
