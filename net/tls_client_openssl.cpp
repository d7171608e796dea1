// The client's side of TLS over OpenSSL.
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "net/tls_client.h"

namespace tavelo::net {

std::shared_ptr<TlsContext> makeClientTls(int minTlsVersion, std::string& error) {
  boost::system::error_code ec;
  auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
  tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                       ssl::context::no_sslv3 | ssl::context::no_compression,
                   ec);
  tls->set_verify_mode(ssl::verify_none, ec);  // the caller pins the certificate (checkPeer)
  if (SSL_CTX_set_min_proto_version(tls->native_handle(), minTlsVersion) != 1) {
    error = "versao minima de TLS invalida";
    return nullptr;
  }
  return tls;
}

asio::awaitable<boost::system::error_code> clientHandshake(TlsStream& stream, const std::string& serverName) {
  if (!serverName.empty()) SSL_set_tlsext_host_name(stream.native_handle(), serverName.c_str());
  auto [ec] = co_await stream.async_handshake(ssl::stream_base::client, asio::as_tuple(asio::use_awaitable));
  co_return ec;
}

std::string peerCertificateDer(TlsStream& stream) {
  X509* cert = SSL_get1_peer_certificate(stream.native_handle());
  if (!cert) return {};
  std::string der;
  const int len = i2d_X509(cert, nullptr);
  if (len > 0) {
    der.resize(static_cast<std::size_t>(len));
    auto* p = reinterpret_cast<unsigned char*>(der.data());
    if (i2d_X509(cert, &p) != len) der.clear();
  }
  X509_free(cert);
  return der;
}

}  // namespace tavelo::net
