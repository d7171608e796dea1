#pragma once
// Runs the programs under test on a few processors of their own, as on a small machine, while
// the tool's simulated notebooks take the others, so that reading them costs the programs nothing.
#include <sys/types.h>

#include <string>

namespace tavelo::bench {

// Pins every thread of `pid` to processors 0 … count-1. False (with `error`) when the machine
// has no more than `count` processors or the kernel refused.
bool pinToFirstProcessors(pid_t pid, int count, std::string& error);
// Pins the calling thread, and so every thread it starts later, to the processors from `count` on.
bool pinSelfPastProcessors(int count, std::string& error);

}  // namespace tavelo::bench
