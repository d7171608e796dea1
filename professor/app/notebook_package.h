#pragma once
// The notebooks' configuration file "agente.cfg": where the console is and how to trust it, then
// the lines capabilities add (the release-password hash, the school's region). Written in the data
// directory and, when the school keeps an installation package beside the console, into
// "pacote-notebooks" too.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "professor/app/console_os.h"

namespace tavelo::professor {

struct AgentCfg {
  std::string primary;  // address notebooks try first
  std::string host;     // the console computer's name
  std::vector<std::string> extra;
  std::string token;
  std::string fingerprint;
  std::string capabilityLines;  // "key=value\n" lines added by capabilities, in their order
};

// Lines a capability adds to the file, each "key=value\n".
using ConfigLines = std::function<std::string()>;

// The file's text, lines in their fixed order.
std::string formatAgentCfg(const AgentCfg& cfg);
// Lines of "extra-redes.txt" (trimmed; blank and "#" lines skipped), then every local address
// but the primary one.
std::vector<std::string> extraAddresses(std::string_view extraRedes, const std::vector<std::string>& ips,
                                        const std::string& primary);

// One "key=value" line of the file.
std::string configLine(std::string_view key, std::string_view value);

class NotebookPackage {
 public:
  NotebookPackage(std::filesystem::path dataDir, ConsoleOs& os) : dataDir_(std::move(dataDir)), os_(os) {}

  // Registered at start-up, before the file is first written.
  void addLines(ConfigLines lines) { lines_.push_back(std::move(lines)); }
  void setIdentity(std::string token, std::string fingerprint);
  // Rewrites the file(s); does nothing when the console has no usable address.
  void writeAgentCfg();

 private:
  std::filesystem::path dataDir_;
  ConsoleOs& os_;
  std::vector<ConfigLines> lines_;
  std::string token_, fingerprint_;
  std::mutex writeMu_;  // two rewrites never interleave
};

}  // namespace tavelo::professor
