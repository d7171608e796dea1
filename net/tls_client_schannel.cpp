// The client's side of TLS over Schannel.
#define SECURITY_WIN32
#include <windows.h>
#include <schannel.h>

#include "net/tls_client.h"

namespace tavelo::net {

std::shared_ptr<TlsContext> makeClientTls(int minTlsVersion, std::string& error) {
  // Schannel's classic credentials speak TLS 1.2 on every Windows 10 and 11 build; TLS 1.3 needs
  // the newer credential form, so a floor above 1.2 is refused rather than silently lowered (a
  // lower floor still gets TLS 1.2 alone).
  if (minTlsVersion > 0x0303) {
    error = "versao minima de TLS invalida";
    return nullptr;
  }
  auto context = std::make_shared<SchannelContext>();
  context->protocols = SP_PROT_TLS1_2_CLIENT;
  return context;
}

asio::awaitable<boost::system::error_code> clientHandshake(TlsStream& stream, const std::string& serverName) {
  return stream.clientHandshake(serverName);
}

std::string peerCertificateDer(TlsStream& stream) { return stream.peerCertificateDer(); }

}  // namespace tavelo::net
