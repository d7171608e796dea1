// The system's roots on Windows: OpenSSL has no store of its own there, so the certificates of
// the machine's "ROOT" store are copied into the context; SSL_CERT_FILE, when set, adds its own.
#include "net/https_trust.h"  // first: Asio brings in the sockets header before windows.h

#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <wincrypt.h>

namespace tavelo::net {

namespace {

int addWindowsRoots(X509_STORE* trust) {
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store) return 0;
  int added = 0;
  for (PCCERT_CONTEXT cert = nullptr; (cert = CertEnumCertificatesInStore(store, cert)) != nullptr;) {
    const unsigned char* der = cert->pbCertEncoded;
    X509* x509 = d2i_X509(nullptr, &der, static_cast<long>(cert->cbCertEncoded));
    if (x509 && X509_STORE_add_cert(trust, x509) == 1) ++added;
    X509_free(x509);
  }
  CertCloseStore(store, 0);
  return added;
}

}  // namespace

bool trustSystemRoots(TlsContext& tls, std::string& error) {
  boost::system::error_code ignored;
  tls.set_default_verify_paths(ignored);  // only SSL_CERT_FILE / SSL_CERT_DIR mean anything here
  const int added = addWindowsRoots(SSL_CTX_get_cert_store(tls.native_handle()));
  if (added == 0 && ignored) {
    error = "sem certificados confiaveis no Windows";
    return false;
  }
  return true;
}

}  // namespace tavelo::net
