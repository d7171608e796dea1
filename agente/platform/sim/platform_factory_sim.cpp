#include <cstdlib>

#include "agente/platform/sim/sim_platform.h"
#include "agente/platform/compat_names.h"
#include "agente/platform/platform_factory.h"

namespace tavelo::agente {

std::unique_ptr<OwnedPlatform> makePlatform() {
  // The stand-in keeps its state beside the agent's data, which it has to find before there
  // is a platform to ask.
  const char* programData = std::getenv("ProgramData");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = programData && *programData ? programData : std::filesystem::path(home ? home : ".") / ".config";
  return sim::makeSimPlatform(sim::standinDir(base / compat::kDataFolder));
}

}  // namespace tavelo::agente
