#pragma once
// What the contract tests need from the backend under test. The contract suites are compiled
// once per backend; each test binary links exactly one implementation of makeContractTarget().
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "agente/platform/platform.h"
#include "agente/platform/processes.h"

namespace tavelo::agente::contract {

// The pieces of the system shell's syntax the process contract composes its commands from.
struct ShellSyntax {
  std::string (*then)(const std::string& first, const std::string& second);
  std::string (*background)(const std::string& command);
  std::string (*toStderr)(const std::string& command);
  std::string (*exitWith)(int code);
};

class ContractTarget {
 public:
  virtual ~ContractTarget() = default;
  virtual Platform& platform() = 0;
  // A hidden run of `command` by the system shell, as a raw command line.
  virtual RunSpec shell(const std::string& command) = 0;
  virtual const ShellSyntax& syntax() = 0;
  // A run whose program does not exist, when the backend starts programs at all (the stand-in
  // only journals programs, so it has none).
  virtual std::optional<RunSpec> missingProgram() = 0;
  // Whether the process is gone (exited or never existed), waiting at most `patience`.
  virtual bool processGone(long pid, std::chrono::milliseconds patience) = 0;
  // Ends a process a test left running.
  virtual void endProcess(long pid) = 0;
  // How long starting a copy of the test binary may take here.
  virtual std::chrono::milliseconds startupAllowance() = 0;
};

std::unique_ptr<ContractTarget> makeContractTarget();

// What "--contract-print-utf8" writes: names outside every OEM code page.
inline constexpr const char* kUtf8Sample = "Jos\xC3\xA9 \xE5\xAD\xA6\xE7\x94\x9F \xD0\x96";

// Command text that runs this test binary in one of its helper modes (see contract_main.cpp).
std::string selfCommand(const std::string& modeAndArgs);

}  // namespace tavelo::agente::contract
