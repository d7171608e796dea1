#pragma once
// "policy.json": the items the teacher set and the releases running. A damaged file never turns
// the protections off: it is kept aside as "policy.json.bad" and the locks go on.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "agente/features/protections/protection_items.h"

namespace tavelo::agente::features::protections {

inline constexpr const char* kPolicyFile = "policy.json";
inline constexpr std::int64_t kPolicyVersion = 2;

struct PolicyState {
  Items items;
  std::int64_t until = 0;     // end of a general release, Unix seconds (0: none)
  bool cam = false;           // the camera state last applied (true: disabled)
  std::int64_t usbUntil = 0;  // end of a USB-only release
  std::int64_t v = kPolicyVersion;

  bool operator==(const PolicyState&) const = default;
};

std::string formatPolicyState(const PolicyState& state);
// Nothing when the text is not an object with an "items" list.
std::optional<PolicyState> parsePolicyState(std::string_view text);

class PolicyStore {
 public:
  explicit PolicyStore(std::filesystem::path file) : file_(std::move(file)) {}

  // The state a service start begins with: releases ended, an old list given "usb", the
  // default items when there is no usable file; written back at once.
  PolicyState load();
  // Returns an error text, "" on success.
  std::string save(const PolicyState& state);

 private:
  std::filesystem::path file_;
};

}  // namespace tavelo::agente::features::protections
