#include "agente/platform/sim/secret_mask.h"

namespace tavelo::agente::sim {

namespace {

constexpr std::string_view kSecretFlag = "-secret";

}  // namespace

std::vector<std::string> maskSecretArgs(std::vector<std::string> args) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == kSecretFlag) args[i + 1] = kMasked;
  return args;
}

std::string maskSecretInCommandLine(std::string commandLine) {
  const std::string flag = " " + std::string(kSecretFlag) + " ";
  for (std::size_t at = commandLine.find(flag); at != std::string::npos; at = commandLine.find(flag, at + 1)) {
    const std::size_t value = commandLine.find_first_not_of(' ', at + flag.size());
    if (value == std::string::npos) break;
    const std::size_t end = commandLine.find(' ', value);
    commandLine.replace(value, (end == std::string::npos ? commandLine.size() : end) - value, kMasked);
  }
  return commandLine;
}

}  // namespace tavelo::agente::sim
