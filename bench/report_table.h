#pragma once
// Prints a run's figures as a table: the console beside the TLS sink and their ratio, the panel's
// response times, the storm, and the faults.
#include <cstdio>

#include "bench/run_report.h"

namespace tavelo::bench {

void printReport(std::FILE* out, const RunReport& report);

}  // namespace tavelo::bench
