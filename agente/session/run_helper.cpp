#include "agente/session/run_helper.h"

#include <thread>

#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/session/tray_promotion.h"
#include "base/log.h"
#include "base/one_owner.h"

namespace tavelo::agente {

namespace {

constexpr int kConnectAttempts = 20;
constexpr std::chrono::milliseconds kConnectLimit{2000};

std::error_code connectToService(Platform& p, ipc::Socket& socket) {
  std::error_code ec;
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    if (attempt) std::this_thread::sleep_for(std::chrono::seconds(1));
    ec = ipc::connectTo(p.host.localChannelAddress(), kConnectLimit, socket);
    if (!ec) return {};
  }
  return ec;
}

struct StopFirst {
  TaskRunner& tasks;
  ~StopFirst() { tasks.stopAll(); }
};

}  // namespace

int runHelper(Platform& platform, const std::string& secret, const RegisterSessionFeatures& registerFeatures) {
  ipc::Socket socket;
  if (auto ec = connectToService(platform, socket)) {
    logging::logf("auxiliar: servico indisponivel: %s", ec.message().c_str());
    return 1;
  }
  auto channel = std::make_shared<ipc::Conn>(std::move(socket));
  if (auto ec = channel->write(ipc::Kind::auth, secret)) {
    logging::logf("auxiliar: %s", ec.message().c_str());
    return 1;
  }
  // The tasks outlive everything they may use (the toast's click actions included): on every way
  // out, the guard declared last stops and joins them first, then the toast's window ends.
  TaskRunner tasks;
  Helper helper(platform, channel);
  Toasts toasts(platform.ui, tasks);
  Tray tray(helper, tasks);
  IncomingFiles incomingFiles(helper);
  StopFirst stopFirst{tasks};
  helper.onCommand("toast", [&toasts](const proto::Msg& m) {
    if (auto toast = proto::readToastCommand(m)) toasts.showWarning(*toast);
  });
  try {
    SessionKernels kernels{helper, tasks, toasts, tray, incomingFiles};
    registerFeatures(kernels);
  } catch (const DuplicateOwner& fault) {
    logging::logf("auxiliar nao iniciado: %s", fault.what());
    return 1;
  }
  tray.onIconAdded([&platform](std::stop_token stop) { promoteTrayIcon(platform.registry, platform.clock, stop); });
  helper.onStarted([&tray] { tray.start(); });
  helper.run();  // a task that finds the channel gone ends this read through helper.disconnect()
  tasks.stopAll();
  channel->shutdown();
  return 0;  // the service starts a new helper when it needs one
}

}  // namespace tavelo::agente
