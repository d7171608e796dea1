#pragma once
// Which network adapter the console connection leaves through. A notebook with a cable and Wi-Fi
// tries the cable first; after each failed connection the choice moves on: cable, Wi-Fi, the
// system's default route, cable again.
#include <mutex>
#include <string>
#include <vector>

#include "agente/platform/net.h"

namespace tavelo::agente {

struct AdapterCandidate {
  std::uint32_t index = 0;
  std::string name;
};

// Wi-Fi by the adapter's name.
bool isWifiName(std::string_view name);
// Adapters up, not loopback, with an IPv4 address that is neither link-local nor loopback: those
// not Wi-Fi first, then the Wi-Fi ones, each in the system's order.
std::vector<AdapterCandidate> dialCandidates(const std::vector<Adapter>& adapters);
// The adapter that owns a local address (the `via` of the hello); empty when none.
std::string ifaceOf(const std::string& localIp, const std::vector<Adapter>& adapters);

class AdapterChoice {
 public:
  // The interface index the next connection binds to, 0 for the default route. The first call
  // prefers the first candidate when it is not Wi-Fi.
  std::uint32_t interfaceFor(const std::vector<AdapterCandidate>& candidates);
  // A connection failed: the next candidate, or the default route after the last (logged).
  void failed(const std::vector<AdapterCandidate>& candidates);

 private:
  std::mutex mu_;
  bool chosen_ = false;
  std::size_t choice_ = 0;  // 0: the default route; n: the n-th candidate
};

}  // namespace tavelo::agente
