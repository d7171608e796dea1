#pragma once
// The release password against the hash of the notebook's configuration (libsalt, libhash,
// libiter): PBKDF2-HMAC-SHA-256, compared in constant time.
#include <string>
#include <string_view>

#include "agente/features/protections/password_gate.h"
#include "agente/service/config.h"

namespace tavelo::agente::features::protections {

inline constexpr std::int64_t kReleaseIterations = 200000;
inline constexpr std::size_t kMinHashBytes = 16;
inline constexpr std::size_t kMinSaltBytes = 8;

// `why` tells, for an unusable configuration, what is wrong with it (for the log).
PasswordVerdict checkReleasePassword(const AgentConfig& cfg, std::string_view password, std::string& why);

}  // namespace tavelo::agente::features::protections
