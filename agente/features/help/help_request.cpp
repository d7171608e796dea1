#include "agente/features/help/help_request.h"

#include "agente/platform/clock.h"
#include "agente/platform/host.h"
#include "agente/platform/platform.h"
#include "agente/session/toast.h"
#include "agente/ui/palette.h"
#include "ipc/conn.h"
#include "proto/help.h"

namespace tavelo::agente::features::help {

namespace {
constexpr std::chrono::milliseconds kConnectLimit{3000};
constexpr std::chrono::milliseconds kAnswerLimit{5000};
// The student started this from a shortcut: the toast is all they see, so it stays a while.
constexpr std::chrono::seconds kToastStays{5};
}  // namespace

HelpOutcome sendHelpRequest(Platform& platform) {
  ipc::Socket socket;
  if (ipc::connectTo(platform.host.localChannelAddress(), kConnectLimit, socket)) return HelpOutcome::serviceUnreachable;
  ipc::Conn conn(std::move(socket));
  if (conn.write(ipc::Kind::help, "", kConnectLimit)) return HelpOutcome::serviceUnreachable;
  ipc::Frame answer;
  if (conn.read(answer, kAnswerLimit)) return HelpOutcome::consoleUnreachable;
  auto msg = proto::decode(answer.payload);
  return msg && proto::readHelpAnswerMsg(*msg).value_or(false) ? HelpOutcome::delivered : HelpOutcome::consoleUnreachable;
}

int runHelpRequest(Platform& platform) {
  const bool delivered = sendHelpRequest(platform) == HelpOutcome::delivered;
  TaskRunner tasks;  // before the toast, whose end it outlives
  ui::Toast toast(platform.ui, tasks);
  if (delivered)
    toast.show(ui::glyph::question, ui::colGreen, "Pedido de ajuda enviado", "O professor foi avisado e já vai ajudar você.");
  else
    toast.show(ui::glyph::warning, ui::colAmber, "Não foi possível avisar o professor", "Levante a mão para chamar o professor.");
  std::stop_source never;
  platform.clock.sleepOrStop(never.get_token(), kToastStays);
  return delivered ? 0 : 1;
}

}  // namespace tavelo::agente::features::help
