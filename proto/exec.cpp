#include "proto/exec.h"

namespace tavelo::proto {

namespace {
constexpr std::string_view kExec = "exec";
constexpr std::string_view kExecResultType = "execout";
}  // namespace

Msg toExecCommand(const ExecRequest& request) {
  Msg m = commandWithText(kExec, request.commandLine);
  m.Key = request.jobId;
  return m;
}

std::optional<ExecRequest> readExecCommand(const Msg& msg) {
  if (!isCommand(msg, kExec)) return std::nullopt;
  return ExecRequest{msg.Key, msg.Text};
}

Msg toExecResultMsg(const ExecResult& result) {
  Msg m;
  m.T = kExecResultType;
  m.Key = result.jobId;
  m.Text = result.output;
  m.D = result.exitCode;
  return m;
}

std::optional<ExecResult> readExecResultMsg(const Msg& msg) {
  if (msg.T != kExecResultType) return std::nullopt;
  return ExecResult{msg.Key, msg.Text, msg.D};
}

}  // namespace tavelo::proto
