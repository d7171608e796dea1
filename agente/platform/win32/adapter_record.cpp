#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include "agente/platform/win32/adapter_record.h"

#include <cstdio>

#include "agente/platform/net.h"
#include "agente/platform/win32/wide.h"

namespace tavelo::agente::win32 {

namespace {

constexpr IFTYPE kLoopback = IF_TYPE_SOFTWARE_LOOPBACK;
constexpr IFTYPE kWireless = 71;  // IF_TYPE_IEEE80211
constexpr ULONG kMacBytes = 6;

}  // namespace

std::string ipv4Text(const SOCKET_ADDRESS& address) {
  if (!address.lpSockaddr || address.lpSockaddr->sa_family != AF_INET) return "";
  const auto* in = reinterpret_cast<const sockaddr_in*>(address.lpSockaddr);
  const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

Adapter adapterFromRecord(const IP_ADAPTER_ADDRESSES& a) {
  Adapter out;
  out.name = toUtf8(a.FriendlyName ? a.FriendlyName : L"");
  // Only an Ethernet-style address is a MAC; tunnels (IP-in-IP, 6to4...) carry 4 or 16 bytes
  // of their own that no inventory or wake-up packet can use.
  if (a.PhysicalAddressLength == kMacBytes) out.mac.assign(a.PhysicalAddress, a.PhysicalAddress + kMacBytes);
  out.index = a.IfIndex;
  out.up = a.OperStatus == IfOperStatusUp;
  out.loopback = a.IfType == kLoopback;
  out.wireless = a.IfType == kWireless;
  for (auto* u = a.FirstUnicastAddress; u; u = u->Next)
    if (auto text = ipv4Text(u->Address); !text.empty()) out.ipv4.push_back(text);
  for (auto* g = a.FirstGatewayAddress; g; g = g->Next)
    if (auto text = ipv4Text(g->Address); !text.empty()) out.gateways.push_back(text);
  return out;
}

}  // namespace tavelo::agente::win32
