#include "proto/schedules.h"

#include <string>

namespace tavelo::proto {

Msg toAgendaCommand(std::int64_t now, std::string_view list) {
  std::string text = "{\"now\":" + std::to_string(now) + ",\"list\":";
  text += list;
  text += '}';
  return commandWithText(kAgendaCommand, std::move(text));
}

}  // namespace tavelo::proto
