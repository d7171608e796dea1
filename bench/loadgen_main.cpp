// The console's load generator: simulated notebooks over TLS WebSocket and panel tabs against
// the real console, with the same traffic into a bare TLS WebSocket sink as the baseline. Prints
// a table; exits 1 when the run found a fault (lost frames, dropped connections, errors in the
// console's log) or could not be carried out. See bench/README.md.
#include <cstdio>

#include "bench/load_run.h"
#include "bench/open_files.h"
#include "bench/report_table.h"
#include "bench/stop_signal.h"

int main(int argc, char** argv) {
  using namespace tavelo::bench;
  const RunOptions options = parseRunOptions(argc, argv);
  raiseOpenFileLimit();
  installStopSignals();
  const RunReport report = runLoad(options);
  printReport(stdout, report);
  return report.faults().empty() ? 0 : 1;
}
