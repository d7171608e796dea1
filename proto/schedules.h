#pragma once
// Schedules on the wire: "agenda" carries, in `text`, the console's clock and the whole routine
// list as the panel saved it: {"now":<Unix seconds>,"list":[...]}. The notebook measures its
// clock's difference from `now`; the routines' format belongs to the notebook.
#include <cstdint>
#include <string_view>

#include "proto/msg.h"

namespace tavelo::proto {

inline constexpr std::string_view kAgendaCommand = "agenda";

// `list` is a JSON array, put in verbatim.
Msg toAgendaCommand(std::int64_t now, std::string_view list);

}  // namespace tavelo::proto
