#pragma once
#include <functional>

namespace tavelo::professor {

// Runs a task off the caller's thread (the network runtime's workers in the program, inline
// in unit tests).
using Poster = std::function<void(std::function<void()>)>;

}  // namespace tavelo::professor
