#include "professor/app/adapters_win32.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <cstring>

#include "agente/platform/win32/wide.h"

namespace tavelo::professor {

namespace {

constexpr IFTYPE kWireless = 71;  // IF_TYPE_IEEE80211
constexpr ULONG kFirstBufferSize = 16384;
constexpr int kAttempts = 3;

// The system's adapter table; it may grow between the size question and the answer, hence the
// retries with the size it asks for.
std::optional<std::vector<unsigned char>> adapterTable(ULONG family, ULONG flags) {
  ULONG size = kFirstBufferSize;
  std::vector<unsigned char> buffer;
  ULONG rc = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < kAttempts && rc == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    rc = GetAdaptersAddresses(family, flags, nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (rc == ERROR_NO_DATA) return std::vector<unsigned char>{};
  if (rc != NO_ERROR) return std::nullopt;
  return buffer;
}

const IP_ADAPTER_ADDRESSES* firstOf(const std::vector<unsigned char>& table) {
  return table.empty() ? nullptr : reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(table.data());
}

std::optional<IpAddress> toAddress(const SOCKET_ADDRESS& address) {
  const sockaddr* sa = address.lpSockaddr;
  if (!sa) return std::nullopt;
  IpAddress ip;
  if (sa->sa_family == AF_INET) {
    std::memcpy(ip.bytes.data(), &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, 4);
    return ip;
  }
  if (sa->sa_family == AF_INET6) {
    ip.v4 = false;
    std::memcpy(ip.bytes.data(), &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, 16);
    return ip;
  }
  return std::nullopt;
}

NetAdapter toNetAdapter(const IP_ADAPTER_ADDRESSES& a) {
  NetAdapter out;
  out.name = agente::win32::toUtf8(a.FriendlyName ? a.FriendlyName : L"");
  out.up = a.OperStatus == IfOperStatusUp;
  out.loopback = a.IfType == IF_TYPE_SOFTWARE_LOOPBACK;
  for (auto* u = a.FirstUnicastAddress; u; u = u->Next)
    if (auto ip = toAddress(u->Address)) out.addresses.push_back(*ip);
  return out;
}

}  // namespace

std::optional<std::vector<NetAdapter>> listAdapters() {
  auto table = adapterTable(AF_UNSPEC, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER);
  if (!table) return std::nullopt;
  std::vector<NetAdapter> list;
  for (auto* a = firstOf(*table); a; a = a->Next) list.push_back(toNetAdapter(*a));
  return list;
}

std::vector<ActiveAdapter> listActiveAdapters() {
  auto table = adapterTable(AF_INET, GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST |
                                         GAA_FLAG_SKIP_DNS_SERVER | GAA_FLAG_SKIP_FRIENDLY_NAME);
  std::vector<ActiveAdapter> list;
  if (!table) return list;
  for (auto* a = firstOf(*table); a; a = a->Next) {
    if (a->OperStatus != IfOperStatusUp || !a->FirstGatewayAddress || !a->FirstUnicastAddress) continue;
    auto ip = toAddress(a->FirstUnicastAddress->Address);
    if (!ip) continue;
    list.push_back({.wired = a->IfType == IF_TYPE_ETHERNET_CSMACD, .wireless = a->IfType == kWireless, .ip = ip->text()});
  }
  return list;
}

}  // namespace tavelo::professor
