#pragma once
// The console's pairing token and TLS identity, made once and reloaded on every start.
#include <filesystem>
#include <string>
#include <vector>

#include "professor/app/console_os.h"

namespace tavelo::professor {

struct Identity {
  std::string certPem;
  std::string keyPem;
  std::string fingerprint;  // SHA-256 of the certificate's DER, 64 lower-case hex characters
};

// 12 lower-case hexadecimal characters from 6 random bytes.
std::string makeToken();
// The trimmed content of "token.txt" when it is a usable token; otherwise a new token, written
// to the file (the old file kept as "token.txt.bak").
std::string loadToken(const std::filesystem::path& dataDir);

struct IdentityResult {
  Identity identity;
  std::string error;  // empty on success
};
// Loads "cert.pem" and "key.pem" as a pair; when that fails for any reason, makes a new pair
// for `addresses` (old files kept as ".bak"), writes it and loads it again.
IdentityResult loadOrCreateCert(const std::filesystem::path& dataDir,
                                const std::vector<IpAddress>& addresses);

// Parses a PEM certificate and key that must belong together; error text on failure.
IdentityResult loadIdentity(const std::string& certPem, const std::string& keyPem);

}  // namespace tavelo::professor
