#pragma once
// Internal to net/: one TLS session over Schannel, the system's TLS on Windows, as pure steps on
// byte strings (no sockets): the handshake tokens, record decryption and encryption, and the
// peer's certificate. schannel_stream.h moves the bytes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tavelo::net {

// A Schannel result (SECURITY_STATUS); 0 is success.
using TlsStatus = long;

class SchannelSession {
 public:
  enum class Step { needMore, sendAndContinue, done, failed };
  enum class Read { plaintext, needMore, closed, failed };

  // protocols: the SP_PROT_*_CLIENT bits the session may speak.
  explicit SchannelSession(unsigned long protocols);
  ~SchannelSession();
  SchannelSession(const SchannelSession&) = delete;
  SchannelSession& operator=(const SchannelSession&) = delete;

  // Starts a client handshake toward serverName (SNI; empty for none): output gets the first
  // token to send.
  Step startClient(const std::string& serverName, std::string& output);
  // Feeds the bytes received so far (input keeps what the step did not consume); output gets
  // what to send. After `done`, input holds application data that came with the last token.
  Step continueClient(std::string& input, std::string& output);

  // Decrypts the whole records at the front of input into plain (appended); input keeps the rest.
  Read decrypt(std::string& input, std::string& plain);
  // One record holding plain, which must be at most maxPlainChunk() bytes.
  bool encrypt(std::string_view plain, std::string& record);
  std::size_t maxPlainChunk() const { return maxChunk_; }

  std::string peerCertificateDer();
  TlsStatus lastStatus() const { return status_; }

 private:
  struct Handles;
  Step clientStep(std::string* input, std::string& output);
  bool readStreamSizes();

  std::unique_ptr<Handles> h_;
  std::wstring serverName_;
  std::size_t header_ = 0, trailer_ = 0, maxChunk_ = 0;
  TlsStatus status_ = 0;
};

}  // namespace tavelo::net
