#pragma once
// One whole load run: sample pictures, the console and the sink started in a scratch directory,
// the baseline phase, the console phase (with panel tabs, the loss check and the storm), the
// console's log read, and everything stopped and removed again.
#include "bench/run_options.h"
#include "bench/run_report.h"

namespace tavelo::bench {

RunReport runLoad(const RunOptions& options);

}  // namespace tavelo::bench
