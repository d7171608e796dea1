#pragma once
// The notebook's configuration: "agente.cfg" beside the executable, written by the console, with
// the command-line options winning over it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agente/service/options.h"

namespace tavelo::agente {

struct AgentConfig {
  std::string server;       // console address, host:port
  std::string token;        // pairing token
  std::string fingerprint;  // 64 lower-case hex characters, no colons
  std::string host;         // the console computer's name
  std::vector<std::string> extra;
  std::string libhash, libsalt;
  std::optional<std::int64_t> libiter;  // only a decimal number above 9999
  bool libiterTooLow = false;           // a smaller count was given: the hash is too weak to trust
  std::string lang;

  bool complete() const { return !server.empty() && !token.empty() && !fingerprint.empty(); }
};

// Lower case without colons, as the console writes it.
std::string normaliseFingerprint(std::string_view value);
// Applies the file's text over the options (an option wins; the first non-empty line wins).
AgentConfig parseAgentCfg(std::string_view text, const AgentOptions& options);
// Reads "agente.cfg" from the executable's folder; a missing file leaves only the options.
AgentConfig loadConfig(const std::filesystem::path& executable, const AgentOptions& options);

}  // namespace tavelo::agente
