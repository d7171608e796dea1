#pragma once
// The computer's network adapters as Windows lists them (GetAdaptersAddresses).
#include <optional>
#include <vector>

#include "professor/app/console_os.h"

namespace tavelo::professor {

// Every adapter with its IPv4 and IPv6 addresses, named by its friendly name; nothing when the
// system cannot list them.
std::optional<std::vector<NetAdapter>> listAdapters();
// The IPv4 adapters that are up with a gateway and an address; empty when none or on failure.
std::vector<ActiveAdapter> listActiveAdapters();

}  // namespace tavelo::professor
