#pragma once
// Internal to net/: the client's side of TLS, per system (tls_client_openssl.cpp on Linux,
// tls_client_schannel.cpp on Windows). The dial flow in ws_client.cpp is the same on both.
#include <memory>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/system/error_code.hpp>

#include "net/tls_types.h"

namespace tavelo::net {

// A context for client connections that accept nothing below minTlsVersion (0x0303: TLS 1.2)
// and verify no chain: the caller pins the certificate. Null, with error set, when refused.
std::shared_ptr<TlsContext> makeClientTls(int minTlsVersion, std::string& error);

// The TLS handshake as a client; serverName goes out as SNI (empty for an address literal).
asio::awaitable<boost::system::error_code> clientHandshake(TlsStream& stream, const std::string& serverName);

// The DER bytes of the certificate the server presented; empty when it presented none.
std::string peerCertificateDer(TlsStream& stream);

}  // namespace tavelo::net
