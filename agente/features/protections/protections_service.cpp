#include <memory>

#include "agente/features/protections/password_check.h"
#include "agente/features/protections/password_gate.h"
#include "agente/features/protections/policy_engine.h"
#include "agente/features/protections/protections.h"
#include "agente/platform/clock.h"
#include "agente/platform/platform.h"
#include "base/log.h"
#include "base/utf8.h"
#include "proto/protections.h"
#include "proto/toast.h"

namespace tavelo::agente::features::protections {

namespace {

constexpr std::chrono::seconds kExpiryPause{5};
constexpr std::chrono::seconds kShellRefreshDelay{4};

PolicyOutputs outputsOf(Service& service) {
  return {
      .report = [&service](const proto::PolicyReport& r) { service.sendJSON(proto::toPolicyReport(r)); },
      .toast = [&service](const std::string& key, const std::string& parameter) {
        service.toHelper(proto::toToastCommand({key, parameter}));
      },
      .refreshShell = [&service] {
        service.startTask([&service](std::stop_token stop) {
          if (!service.platform().clock.sleepOrStop(stop, kShellRefreshDelay)) return;
          service.toHelper(proto::command(std::string(proto::kRefreshShellCommand)));
          logging::logf("protecao: pedido ao auxiliar para reiniciar o Explorer");
        });
      },
  };
}

void tellLockedOut(PolicyEngine& engine, const CheckedAttempt& checked) {
  if (checked.startedLockOut)
    logging::logf("protecao: %d senhas de liberacao incorretas seguidas; tentativas pausadas por %d minutos",
                  checked.wrongInARow, static_cast<int>(kLockOutPause.count()));
  engine.notify(std::string(proto::kPasswordPausedToast), std::to_string(kLockOutPause.count()));
}

// Checks the oldest waiting attempt and acts on its outcome. A password that cannot be checked
// (no usable hash in the configuration, logged by the check) gets the wrong password's answer:
// the student is told, and nothing is released.
void releaseWithPassword(PolicyEngine& engine, PasswordGate& gate) {
  auto checked = gate.checkNext();
  if (!checked) return;
  switch (checked->outcome) {
    case PasswordOutcome::released: return engine.release(checked->attempt.minutes, "liberado com a senha, no notebook");
    case PasswordOutcome::throttled: return;
    case PasswordOutcome::lockedOut: return tellLockedOut(engine, *checked);
    case PasswordOutcome::unusable:
    case PasswordOutcome::wrong: break;
  }
  logging::logf("protecao: senha de liberacao incorreta");
  engine.notify("pol_bad");
}

}  // namespace

ServiceParts registerService(ServiceContext& context) {
  Service& service = context.service;
  Platform& p = service.platform();
  auto engine = std::make_shared<PolicyEngine>(p, service.dataDir(), outputsOf(service));
  auto gate = std::make_shared<PasswordGate>(p.clock, [&service](std::string_view password) {
    std::string why;
    PasswordVerdict verdict = checkReleasePassword(service.config(), password, why);
    if (verdict == PasswordVerdict::unusable) logging::logf("protecao: liberacao por senha recusada: %s", why.c_str());
    return verdict;
  });
  engine->load();

  auto onTask = [&service, engine](auto fn) {
    return [&service, engine, fn](const proto::Msg& m) { service.startTask([engine, fn, m](std::stop_token) { fn(*engine, m); }); };
  };
  CommandTable& commands = context.commands;
  commands.onCommand(std::string(proto::kPolicyCommand), onTask([](PolicyEngine& e, const proto::Msg& m) { e.setItems(m.Text); }));
  commands.onCommand(std::string(proto::kLockCommand),
                     onTask([](PolicyEngine& e, const proto::Msg&) { e.lock("travado pelo professor, no painel"); }));
  commands.onCommand(std::string(proto::kReleaseCommand),
                     onTask([](PolicyEngine& e, const proto::Msg& m) { e.release(m.D, "liberado pelo professor, no painel"); }));
  commands.onCommand(std::string(proto::kUsbReleaseCommand), onTask([](PolicyEngine& e, const proto::Msg& m) { e.releaseUsb(m.D); }));
  // Queued as they arrive, so that the checks keep their order whichever task runs first.
  commands.onHelperCommand(std::string(proto::kPasswordReleaseCommand), [&service, engine, gate](const proto::Msg& m) {
    if (!gate->submit({m.Text, m.D})) return;
    service.startTask([engine, gate](std::stop_token) { releaseWithPassword(*engine, *gate); });
  });
  commands.onConsoleConnected([&service, engine] { service.startTask([engine](std::stop_token) { engine->sendReport(); }); });
  // The hello's SID is the session token's (the service puts it there). A new helper of the same
  // user changes nothing: only another user's logon re-applies the locks.
  commands.onHelperHello([&service, engine](const proto::Msg& hello) {
    std::string sid = isUserSid(hello.Sid) ? hello.Sid : "";
    service.startTask([engine, sid = std::move(sid)](std::stop_token) {
      if (engine->setUserSid(sid)) engine->apply("novo login");
    });
  });
  service.startTask([engine](std::stop_token) { engine->apply("inicio do servico"); });
  service.every(kExpiryPause, [engine](std::stop_token, auto) { engine->checkExpiry(); });
  return {[engine] { return engine->applyWallpaper(); }, [engine] { return engine->largeDownloads(); }};
}

}  // namespace tavelo::agente::features::protections
