#include "agente/features/help/help_request.h"

#include <cstdio>

#include "ipc/conn.h"
#include "proto/help.h"

namespace tavelo::agente::features::help {

namespace {
constexpr std::chrono::milliseconds kConnectLimit{3000};
constexpr std::chrono::milliseconds kAnswerLimit{5000};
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
  switch (sendHelpRequest(platform)) {
    case HelpOutcome::delivered:
      std::fputs("Pedido de ajuda enviado. O professor foi avisado e já vai ajudar você.\n", stderr);
      return 0;
    case HelpOutcome::consoleUnreachable:
    case HelpOutcome::serviceUnreachable:
      std::fputs("Não foi possível avisar o professor. Levante a mão para chamar o professor.\n", stderr);
      return 1;
  }
  return 1;
}

}  // namespace tavelo::agente::features::help
