#pragma once
// Test-only helpers built on OpenSSL: a throwaway self-signed identity and tiny blocking clients
// (raw TLS and plain TCP) for speaking HTTP by hand.
#include <chrono>
#include <cstdint>
#include <string>

namespace tavelo::net::testing {

struct TestCert {
  std::string certPem;
  std::string keyPem;
  std::string der;  // DER of the certificate
};

// A fresh P-256 key and a self-signed certificate for CN=localhost, valid for a day.
TestCert makeSelfSigned();

// Sends `request` over TLS (no verification) to 127.0.0.1:port and returns everything the server
// sends until it closes the connection (or `limit` passes).
std::string tlsExchange(std::uint16_t port, const std::string& request,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

// A plain TCP connection to 127.0.0.1:port with blocking sends and bounded receives.
class TcpClient {
 public:
  explicit TcpClient(std::uint16_t port);
  ~TcpClient();
  bool connected() const { return fd_ >= 0; }
  void send(const std::string& data);
  // Reads until `untilText` has appeared in the received data (or the peer closes / limit).
  std::string readUntil(const std::string& untilText, std::chrono::milliseconds limit);
  // Reads one HTTP response with a Content-Length body.
  std::string readResponse(std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
  // True when the peer closes the connection within limit (after any pending data).
  bool waitClosed(std::chrono::milliseconds limit);

 private:
  int fd_ = -1;
  std::string pending_;
};

// A TCP listener on 127.0.0.1 that never accepts: connects succeed, nothing is ever answered.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace tavelo::net::testing
