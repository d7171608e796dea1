#include "agente/service/launcher.h"

#include "agente/platform/host.h"
#include "agente/platform/processes.h"
#include "agente/platform/sessions.h"
#include "base/log.h"

namespace tavelo::agente {

std::string helperCommandLine(const std::filesystem::path& executable, const std::string& secret) {
  std::string line;
  line.reserve(executable.native().size() + secret.size() + 24);
  line += '"';
  line += executable.string();
  line += "\" -sessao -secret ";
  line += secret;
  return line;
}

void Launcher::ensureHelper() {
  std::lock_guard lock(mu_);
  if (closed_) return;
  if (isService_)
    ensureServiceHelper();
  else
    ensureChildHelper();
}

void Launcher::close() {
  std::lock_guard lock(mu_);
  closed_ = true;
  stopLocked();
}

void Launcher::restartHelper() {
  std::lock_guard lock(mu_);
  if (!child_) return;
  logging::logf("auxiliar parou de ler o canal: reiniciando");
  stopLocked();
}

void Launcher::stopLocked() {
  if (child_) child_->kill();
  child_.reset();
  session_ = ISessions::kNoSession;
}

void Launcher::ensureServiceHelper() {
  const std::uint32_t active = p_.sessions.activeConsoleSession();
  if (active == ISessions::kNoSession) return stopLocked();
  if (child_ && child_->running() && session_ == active) return;
  stopLocked();  // it died, or the console session changed (fast user switching)
  auto started = p_.sessions.startAsSessionUser(active, helperCommandLine(p_.host.executablePath(), secret_));
  if (!started) {
    // Nobody logged on yet is the normal case before logon: no log line for it.
    if (!started.error().empty()) report(started.error());
    return;
  }
  report({});
  child_ = std::move(*started);
  session_ = active;
  logging::logf("auxiliar iniciado na sessao %u", active);
}

void Launcher::ensureChildHelper() {
  if (child_ && child_->running()) return;
  child_.reset();
  auto started = p_.processes.startSelf({"-sessao", "-secret", secret_});
  if (!started) return report(started.error().empty() ? "falha ao iniciar" : started.error());
  report({});
  child_ = std::move(*started);
}

void Launcher::report(const std::string& error) {
  if (error.empty()) {
    lastErr_.clear();
    return;
  }
  if (error == lastErr_) return;
  lastErr_ = error;
  logging::logf("auxiliar: %s", error.c_str());
}

}  // namespace tavelo::agente
