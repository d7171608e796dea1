#include "agente/features/upkeep/shell_keeper.h"

#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/processes.h"
#include "agente/platform/sessions.h"
#include "agente/platform/shell.h"
#include "base/log.h"
#include "base/strings.h"

namespace tavelo::agente::features::upkeep {

namespace {

constexpr std::chrono::seconds kToolLimit{30};
constexpr std::chrono::seconds kCheckPause{1};
constexpr int kChecks = 8;

}  // namespace

bool ShellKeeper::explorerRunning() {
  RunSpec job{.program = "tasklist.exe", .args = {"/FI", "IMAGENAME eq explorer.exe"}, .timeLimit = kToolLimit};
  if (const std::uint32_t session = p_.sessions.ownSession(); session != ISessions::kNoSession)
    job.args.insert(job.args.end(), {"/FI", "SESSION eq " + std::to_string(session)});
  job.args.insert(job.args.end(), {"/NH", "/FO", "CSV"});
  job.captureOutput = true;
  const RunResult r = p_.processes.run(job);
  return toLower(r.output).find("\"explorer.exe\"") != std::string::npos;
}

void ShellKeeper::startExplorer() {
  const std::string root = p_.host.env("SystemRoot");
  p_.shell.open(root.empty() ? "explorer.exe" : root + "\\explorer.exe", "");
}

void ShellKeeper::ensureRunning() {
  std::unique_lock shell(shell_, std::try_to_lock);
  if (!shell.owns_lock() || restarting_) return;
  if (explorerRunning()) return;
  logging::logf("Explorer parado: iniciando");
  startExplorer();
}

bool ShellKeeper::cameBack(std::stop_token stop, int times) {
  for (int i = 0; i < times; ++i) {
    if (!p_.clock.sleepOrStop(stop, kCheckPause)) return false;
    if (explorerRunning()) return true;
  }
  return false;
}

bool ShellKeeper::restart(std::stop_token stop) {
  if (restarting_.exchange(true)) {
    logging::logf("reinicio do Explorer ja em andamento: pedido ignorado");
    return false;
  }
  std::lock_guard shell(shell_);
  logging::logf("reiniciando o Explorer para as travas valerem");
  // Only this session's Explorer: another user's desktop is not the lock's business.
  RunSpec kill{.program = "taskkill.exe", .args = {"/F", "/IM", "explorer.exe"}, .timeLimit = kToolLimit};
  if (const std::uint32_t session = p_.sessions.ownSession(); session != ISessions::kNoSession)
    kill.args.insert(kill.args.end(), {"/FI", "SESSION eq " + std::to_string(session)});
  p_.processes.run(kill);
  bool back = cameBack(stop, kChecks);
  if (!back && !stop.stop_requested()) {
    logging::logf("Explorer nao voltou sozinho: iniciando");
    startExplorer();
    back = cameBack(stop, kChecks);
  }
  if (!back && !stop.stop_requested()) {
    startExplorer();
    back = p_.clock.sleepOrStop(stop, std::chrono::seconds(3)) && explorerRunning();
  }
  if (stop.stop_requested()) return false;
  logging::logf(back ? "Explorer de volta" : "ATENCAO: Explorer nao esta rodando");
  return p_.clock.sleepOrStop(stop, kCheckPause);
}

}  // namespace tavelo::agente::features::upkeep
