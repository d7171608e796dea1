#include "professor/features/network/connection_kind.h"

#include <algorithm>

#include "base/json_out.h"

namespace tavelo::professor {

std::string connectionKindJson(const std::vector<ActiveAdapter>& adapters) {
  std::string kind, ip;
  auto wired = std::find_if(adapters.begin(), adapters.end(), [](const ActiveAdapter& a) { return a.wired; });
  auto wireless = std::find_if(adapters.begin(), adapters.end(), [](const ActiveAdapter& a) { return a.wireless; });
  if (wired != adapters.end()) {
    kind = "cabo";
    ip = wired->ip;
  } else if (wireless != adapters.end()) {
    kind = "wifi";
    ip = wireless->ip;
  }
  std::string out;
  {
    JsonObjectOut o(out);
    o.text("tipo", kind);
    o.text("ip", ip);
  }
  return out;
}

}  // namespace tavelo::professor
