#pragma once
// The journal records how the agent starts itself, but never the session secret it passes on
// ("-secret <value>"): the value is recorded as kMasked.
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::agente::sim {

inline constexpr std::string_view kMasked = "***";

std::vector<std::string> maskSecretArgs(std::vector<std::string> args);
std::string maskSecretInCommandLine(std::string commandLine);

}  // namespace tavelo::agente::sim
