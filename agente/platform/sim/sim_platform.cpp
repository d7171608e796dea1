#include "agente/platform/sim/sim_platform.h"

#include <cstdlib>

#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/sim/sim_ui.h"

namespace tavelo::agente::sim {

std::filesystem::path standinDir(const std::filesystem::path& dataDir) {
  const char* override = std::getenv("TAVELO_STANDIN");
  if (override && *override) return override;
  return dataDir / "standin";
}

std::unique_ptr<OwnedPlatform> makeSimPlatform(std::filesystem::path stateDir) {
  auto state = std::make_shared<StateDir>(std::move(stateDir));
  PlatformParts parts;
  parts.clock = makeClock(state);
  parts.random = makeRandom();
  parts.host = makeHost(state);
  parts.accounts = makeAccounts(state);
  parts.processes = makeProcesses(state);
  parts.service = makeServiceHost(state);
  parts.sessions = makeSessions(state);
  parts.registry = makeRegistry(state);
  parts.net = makeNet(state);
  parts.screen = makeScreen(state);
  parts.audio = makeAudio(state);
  auto ui = makeUi(state);
  ui->installAsScreenOverlay();
  parts.input = makeInput(state, ui.get());
  parts.windows = makeWindows(state);
  parts.shell = makeShell(state);
  parts.ui = std::move(ui);
  return std::make_unique<OwnedPlatform>(std::move(parts));
}

}  // namespace tavelo::agente::sim
