// The system's roots on Linux: OpenSSL's default paths, which honour SSL_CERT_FILE and SSL_CERT_DIR.
#include "net/https_trust.h"

namespace tavelo::net {

bool trustSystemRoots(TlsContext& tls, std::string& error) {
  boost::system::error_code ec;
  tls.set_default_verify_paths(ec);
  if (ec) error = "sem certificados confiaveis: " + ec.message();
  return !ec;
}

}  // namespace tavelo::net
