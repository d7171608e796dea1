#pragma once
// Network adapters, name resolution and the addresses the agent may reach.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavelo::agente {

struct Adapter {
  std::string name;                 // as the system reports it (friendly name on Windows)
  std::uint32_t index = 0;          // the system's interface index (what a socket binds to)
  std::vector<std::uint8_t> mac;    // hardware address (6 bytes for Ethernet and Wi-Fi)
  bool up = false;
  bool loopback = false;
  bool wireless = false;
  std::vector<std::string> ipv4;    // dotted addresses
  std::vector<std::string> gateways;
};

class INet {
 public:
  virtual ~INet() = default;
  // Nothing when the system cannot list them.
  virtual std::optional<std::vector<Adapter>> adapters() = 0;
  // The IPv4 addresses a computer name resolves to, in the resolver's order; empty when none.
  virtual std::vector<std::string> resolveIpv4(const std::string& name) = 0;
  // Whether the agent may open a connection to this address at all (the stand-in keeps to
  // the loopback network unless it runs inside a network of a test's own).
  virtual bool mayConnect(const std::string& ip) = 0;
};

}  // namespace tavelo::agente
