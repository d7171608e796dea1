#pragma once
// What the service relays from the session helper to the console. The student controls the
// helper, so its frames are capped by type and only kinds the console takes from notebooks pass.
#include <cstddef>
#include <string_view>

#include "ipc/conn.h"

namespace tavelo::agente {

inline constexpr std::size_t kMaxHelperText = std::size_t{1} << 20;

enum class HelperFrame { json, binary, tooLarge, unwanted };

// How one frame of the helper (its channel kind and payload) is to be treated.
HelperFrame classifyHelperFrame(ipc::Kind kind, std::string_view payload);

}  // namespace tavelo::agente
