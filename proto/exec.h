#pragma once
// Remote command lines: "exec" (`k` the job, `text` the command line) and its answer "execout"
// (`k` the job, `text` the output, `d` the exit code).
#include <cstdint>
#include <optional>
#include <string>

#include "proto/msg.h"

namespace tavelo::proto {

struct ExecRequest {
  std::string jobId;
  std::string commandLine;

  bool operator==(const ExecRequest&) const = default;
};

Msg toExecCommand(const ExecRequest& request);
std::optional<ExecRequest> readExecCommand(const Msg& msg);

struct ExecResult {
  std::string jobId;
  std::string output;
  std::int64_t exitCode = 0;

  bool operator==(const ExecResult&) const = default;
};

Msg toExecResultMsg(const ExecResult& result);
std::optional<ExecResult> readExecResultMsg(const Msg& msg);

}  // namespace tavelo::proto
