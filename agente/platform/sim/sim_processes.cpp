// Processes in the stand-in: Windows tools are only journaled ("run"), raw command lines are
// really run through /bin/sh ("exec"), and startSelf really starts this executable ("startSelf").
// The running programs a test pretends are open are processes.json {"images": [...]};
// terminating one takes it off that list ("terminate"). What a journaled tool prints, when a run
// captures it, is run-output.json {"<program's file name, lower case>": "<output>"} (e.g. the
// inventory's PowerShell); nothing otherwise.
#include "agente/platform/child.h"
#include "agente/platform/processes.h"
#include "agente/platform/sim/posix_child.h"
#include "agente/platform/sim/secret_mask.h"
#include "agente/platform/sim/shell_run.h"
#include "agente/platform/sim/sim_parts.h"
#include "agente/platform/sim/spawn.h"
#include "base/files.h"
#include "base/strings.h"

#include <algorithm>
#include <mutex>

namespace tavelo::agente::sim {

namespace {

class Processes final : public IProcesses {
 public:
  explicit Processes(State state) : state_(std::move(state)) {}

  RunResult run(const RunSpec& job) override {
    if (job.rawCommandLine) {
      state_->journal().append("exec", {{"program", job.program}, {"commandLine", *job.rawCommandLine}});
      return runShell(*job.rawCommandLine, job);
    }
    state_->journal().append("run", {{"program", job.program}, {"args", job.args}, {"wait", job.wait}});
    RunResult result;
    result.started = true;
    if (job.wait) result.exitCode = 0;
    if (job.captureOutput) result.output = cannedOutput(job.program);
    return result;
  }

  // The stand-in's interpreter is the POSIX shell, which takes the command as it is.
  std::string shellCommandLine(const std::string& command) override { return command; }

  Result<std::unique_ptr<IChild>> startSelf(const std::vector<std::string>& args) override {
    state_->journal().append("startSelf", {{"args", maskSecretArgs(args)}});
    SpawnOptions options{"/proc/self/exe", {executablePath().string()}};
    options.argv.insert(options.argv.end(), args.begin(), args.end());
    auto pid = spawnProcess(options);
    if (!pid) return Failure{pid.error()};
    return std::make_unique<PosixChild>(*pid);
  }

  std::vector<std::string> terminateByImage(const std::vector<std::string>& images) override {
    std::lock_guard lock(mu_);
    auto file = state_->read(kProcessesFile);
    const json::Json* listed = file ? json::member(*file, "images") : nullptr;
    if (!listed || !listed->is_array()) return {};
    json::Json kept = json::Json::array();
    std::vector<std::string> closed;
    for (const auto& entry : *listed) {
      const std::string image = entry.is_string() ? toLower(entry.get<std::string>()) : "";
      if (std::find(images.begin(), images.end(), image) == images.end()) {
        kept.push_back(entry);
        continue;
      }
      state_->journal().append("terminate", {{"image", image}});
      if (std::find(closed.begin(), closed.end(), image) == closed.end()) closed.push_back(image);
    }
    if (!closed.empty()) state_->write(kProcessesFile, json::Json{{"images", kept}});
    return closed;
  }

 private:
  std::string cannedOutput(const std::string& program) {
    std::string output;
    auto name = toLower(program.substr(program.find_last_of("\\/") + 1));
    if (auto file = state_->read(kOutputsFile); file && file->is_object()) json::readString(*file, name, output);
    return output;
  }

  static constexpr const char* kProcessesFile = "processes.json";
  static constexpr const char* kOutputsFile = "run-output.json";
  State state_;
  std::mutex mu_;  // keeps two terminations from losing each other's changes
};

}  // namespace

std::unique_ptr<IProcesses> makeProcesses(State state) { return std::make_unique<Processes>(std::move(state)); }

}  // namespace tavelo::agente::sim
