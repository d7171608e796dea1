#include "agente/features/protections/password_check.h"

#include "base/crypto.h"

namespace tavelo::agente::features::protections {

namespace {

bool sameBytes(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

PasswordVerdict checkReleasePassword(const AgentConfig& cfg, std::string_view password, std::string& why) {
  auto salt = crypto::base64Decode(cfg.libsalt);
  auto hash = crypto::base64Decode(cfg.libhash);
  if (!salt || !hash || salt->empty() || hash->empty()) {
    why = "sem senha de liberacao valida na configuracao";
    return PasswordVerdict::unusable;
  }
  if (hash->size() < kMinHashBytes || salt->size() < kMinSaltBytes) {
    why = "hash ou sal da senha de liberacao curto demais";
    return PasswordVerdict::unusable;
  }
  if (cfg.libiterTooLow) {
    why = "poucas iteracoes na senha de liberacao (libiter abaixo de 10000)";
    return PasswordVerdict::unusable;
  }
  if (password.empty()) return PasswordVerdict::wrong;
  // The configuration only keeps an iteration count above 9999; without one the console's own.
  const auto iterations = static_cast<int>(cfg.libiter.value_or(kReleaseIterations));
  return sameBytes(crypto::pbkdf2HmacSha256(password, *salt, iterations, hash->size()), *hash) ? PasswordVerdict::right
                                                                                               : PasswordVerdict::wrong;
}

}  // namespace tavelo::agente::features::protections
