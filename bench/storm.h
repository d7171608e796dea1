#pragma once
// A reconnect storm: every notebook loses its connection at the same moment (a switch restarts)
// and dials again at once. The console must list them all again quickly, keep "maquinas.json"
// whole, and keep taking frames.
#include "bench/console_process.h"
#include "bench/fleet.h"
#include "bench/run_report.h"

namespace tavelo::bench {

// Streams while it runs and stops streaming before it returns.
StormFigures runStorm(Fleet& fleet, ConsoleProcess& console);

}  // namespace tavelo::bench
