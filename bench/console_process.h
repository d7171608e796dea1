#pragma once
// The real console under load: a copy of its executable in a scratch directory (it keeps its
// data beside itself), started on free loopback ports.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/child_process.h"
#include "bench/http_client.h"

namespace tavelo::bench {

class ConsoleProcess {
 public:
  // Waits until the panel and the notebook listener both answer. Nothing (and `error` set) when
  // it did not come up.
  static std::unique_ptr<ConsoleProcess> launch(const std::filesystem::path& binary,
                                                const std::filesystem::path& dir, std::string& error);

  pid_t pid() const { return process_->pid(); }
  std::uint16_t agentPort() const { return agentPort_; }
  // Its panel's port and the key from its "painel.chave".
  const PanelAccess& panel() const { return panel_; }
  const std::string& token() const { return token_; }
  std::filesystem::path certFile() const { return dir_ / "cert.pem"; }
  std::filesystem::path keyFile() const { return dir_ / "key.pem"; }
  // A file of its data directory; nothing when it cannot be read.
  std::optional<std::string> readData(const std::string& name) const;
  // Everything it wrote to standard output and error (its log lines are echoed there).
  std::string output() const;
  bool running() { return process_->running(); }
  void stop();

 private:
  ConsoleProcess(std::filesystem::path dir, std::uint16_t agentPort, std::uint16_t panelPort)
      : dir_(std::move(dir)), agentPort_(agentPort), panel_{panelPort, {}} {}

  std::filesystem::path dir_;
  std::uint16_t agentPort_;
  PanelAccess panel_;
  std::string token_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace tavelo::bench
