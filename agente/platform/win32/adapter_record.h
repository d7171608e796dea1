#pragma once
// One adapter as the system lists it (GetAdaptersAddresses), in the platform's terms.
#include <winsock2.h>
#include <iphlpapi.h>

#include <string>

#include "agente/platform/net.h"

namespace tavelo::agente::win32 {

// The dotted form of an IPv4 socket address; empty for anything else.
std::string ipv4Text(const SOCKET_ADDRESS& address);

Adapter adapterFromRecord(const IP_ADAPTER_ADDRESSES& record);

}  // namespace tavelo::agente::win32
