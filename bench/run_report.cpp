#include "bench/run_report.h"

namespace tavelo::bench {

namespace {

void addIf(std::vector<std::string>& out, bool fault, const std::string& what) {
  if (fault) out.push_back(what);
}

void targetFaults(std::vector<std::string>& out, const char* name, const TargetFigures& t, int notebooks) {
  addIf(out, t.connected != static_cast<std::size_t>(notebooks), std::string(name) + ": not every notebook connected");
  addIf(out, t.framesLost > 0, std::string(name) + ": frames lost");
  addIf(out, t.refused > 0, std::string(name) + ": connections refused");
  addIf(out, t.dropped > 0, std::string(name) + ": connections dropped");
}

}  // namespace

std::vector<std::string> RunReport::faults() const {
  std::vector<std::string> out;
  if (!error.empty()) return {error};
  targetFaults(out, "console", console, options.notebooks);
  if (sink) targetFaults(out, "sink", *sink, options.notebooks);
  addIf(out, panel.errors > 0, "panel: failed requests");
  addIf(out, sinkPanel && sinkPanel->errors > 0, "baseline panel: failed requests");
  if (storm) {
    addIf(out, storm->registered != storm->notebooks, "storm: not every notebook registered again");
    addIf(out, storm->refused + storm->dropped > 0, "storm: connections refused or dropped");
    addIf(out, storm->framesLost > 0, "storm: frames lost");
    addIf(out, storm->machinesCurrent != storm->notebooks, "storm: maquinas.json is missing notebooks");
  }
  addIf(out, !unexpectedLog.empty(), "console: unexpected lines in its log");
  return out;
}

}  // namespace tavelo::bench
