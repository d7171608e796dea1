#pragma once
#include <chrono>
#include <functional>

namespace tavelo::professor {

// Runs a task off the caller's thread (the network runtime's workers in the program, inline
// in unit tests).
using Poster = std::function<void(std::function<void()>)>;

// Runs a task off the caller's thread once a delay has passed (the runtime's timers in the
// program; tests run it at once or keep it to run by hand).
using DelayedPoster = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

}  // namespace tavelo::professor
