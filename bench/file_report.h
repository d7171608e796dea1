#pragma once
// The file scenarios' table: each run's figures for the sink and the console side by side, and
// over all runs the medians of throughput, of the console's share of the sink's, and of the
// console's memory growth.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/file_scenarios.h"

namespace tavelo::bench {

struct ScenarioRuns {
  enum Kind { fanOut, delivery } kind = fanOut;
  std::string title;
  int notebooks = 1;  // the file went to (or came from) this many
  std::uint64_t fileBytes = 0;
  std::vector<TransferFigures> sink, console;  // one each per run, in run order
};

void printRun(std::FILE* out, const ScenarioRuns& runs, std::size_t run);
void printMedians(std::FILE* out, const std::vector<ScenarioRuns>& scenarios);

// The middle value (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);

}  // namespace tavelo::bench
