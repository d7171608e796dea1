#pragma once
// The help request's messages: "help" to the console, and the service's answer to the shortcut
// ("help" with b when the console was reached).
#include "proto/msg.h"

namespace tavelo::agente::features::help {

inline proto::Msg helpRequest() {
  proto::Msg help;
  help.T = "help";
  return help;
}

inline proto::Msg helpAnswer(bool delivered) {
  proto::Msg answer = helpRequest();
  answer.B = delivered;
  return answer;
}
inline bool readDelivered(const proto::Msg& answer) { return answer.T == "help" && answer.B; }

}  // namespace tavelo::agente::features::help
