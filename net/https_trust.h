#pragma once
// Internal to net/: the certificate authorities the HTTPS client trusts, per system
// (https_trust_posix.cpp, https_trust_win32.cpp).
#include <string>

#include "net/tls_types.h"

namespace tavelo::net {

// Loads the system's trusted roots into the context; false, with error set, when there are none.
bool trustSystemRoots(TlsContext& tls, std::string& error);

}  // namespace tavelo::net
