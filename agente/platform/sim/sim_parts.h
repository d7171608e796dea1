#pragma once
// The stand-in's pieces, one per interface; makeSimPlatform puts them together. Each keeps the
// state directory alive for as long as it lives.
#include <memory>
#include <string>

#include "agente/platform/accounts.h"
#include "agente/platform/audio.h"
#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/input.h"
#include "agente/platform/net.h"
#include "agente/platform/processes.h"
#include "agente/platform/random.h"
#include "agente/platform/registry.h"
#include "agente/platform/screen.h"
#include "agente/platform/service_host.h"
#include "agente/platform/sessions.h"
#include "agente/platform/shell.h"
#include "agente/platform/sim/state_dir.h"
#include "agente/platform/top_windows.h"

namespace tavelo::agente::sim {

using State = std::shared_ptr<StateDir>;

// host.json "computerName", else this machine's host name.
std::string computerName(const StateDir& state);
// host.json "sid", else one made from this process's user id: the user the helper runs as.
std::string userSid(const StateDir& state);
// The stand-in account's name without its domain, and whether host.json makes it an administrator.
std::string accountName(const StateDir& state);
bool accountIsAdmin(const StateDir& state);

std::unique_ptr<IClock> makeClock(State state);
std::unique_ptr<IRandom> makeRandom();
std::unique_ptr<IHost> makeHost(State state);
std::unique_ptr<IAccounts> makeAccounts(State state);
std::unique_ptr<IProcesses> makeProcesses(State state);
std::unique_ptr<IServiceHost> makeServiceHost(State state);
std::unique_ptr<ISessions> makeSessions(State state);
std::unique_ptr<IRegistry> makeRegistry(State state);
std::unique_ptr<INet> makeNet(State state);
std::unique_ptr<IScreen> makeScreen(State state);
std::unique_ptr<IAudio> makeAudio(State state);
class SimUi;
// With `ui`, what is typed and clicked also reaches the stand-in's own windows, as it would on
// the notebook (the teacher's remote control answers an activity window).
std::unique_ptr<IInput> makeInput(State state, SimUi* ui = nullptr);
std::unique_ptr<IWindows> makeWindows(State state);
std::unique_ptr<IShell> makeShell(State state);

}  // namespace tavelo::agente::sim
