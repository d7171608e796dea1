#pragma once
// Frames lost on the way into the console. TCP delivers a connection's frames in order and the
// console keeps each notebook's latest one, so once the notebooks stop, the frame the panel
// serves for each of them must be the last one it sent; every frame sent after the one served is
// counted as lost.
#include <chrono>
#include <cstdint>

#include "bench/fleet.h"
#include "bench/http_client.h"

namespace tavelo::bench {

// How long the console gets to store the frames still on their way when the notebooks stop.
inline constexpr std::chrono::seconds kFrameCatchUpLimit{10};

// Waits up to kFrameCatchUpLimit for the console to catch up, then counts. Call with streaming
// stopped.
std::uint64_t framesNotStored(const Fleet& fleet, const PanelAccess& panel);

}  // namespace tavelo::bench
