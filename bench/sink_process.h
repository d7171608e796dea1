#pragma once
// The baseline: the TLS WebSocket sink (ws_sink) on a free loopback port, with the console's own
// certificate and key so the handshakes cost the same, and its fixed-reply panel on another.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/child_process.h"
#include "bench/console_process.h"

namespace tavelo::bench {

struct SinkFiles {
  std::filesystem::path cert, key;
  std::filesystem::path agentsReply, frameReply;  // what its panel answers with
};

class SinkProcess {
 public:
  static std::unique_ptr<SinkProcess> launch(const std::filesystem::path& binary, const std::filesystem::path& dir,
                                             const SinkFiles& files, std::string& error);

  pid_t pid() const { return process_->pid(); }
  std::uint16_t port() const { return port_; }
  std::uint16_t panelPort() const { return panelPort_; }
  // Stops it; the number of frames it received, as it reports on its way out.
  std::optional<std::uint64_t> stopAndCountFrames();

 private:
  SinkProcess(std::filesystem::path output, std::uint16_t port, std::uint16_t panelPort)
      : output_(std::move(output)), port_(port), panelPort_(panelPort) {}

  std::filesystem::path output_;
  std::uint16_t port_, panelPort_;
  std::unique_ptr<ChildProcess> process_;
};

// The sink beside `console` in its scratch directory `dir`: the console's certificate and key, and its
// panel answering with `agentsReply` and `frameReply`.
std::unique_ptr<SinkProcess> launchSinkBeside(const ConsoleProcess& console, const std::filesystem::path& binary,
                                              const std::filesystem::path& dir, std::string_view agentsReply,
                                              std::string_view frameReply, std::string& error);

// The sink's last words: "ws_sink: frames=<n> bytes=<n>".
std::optional<std::uint64_t> framesFromSinkOutput(std::string_view output);

}  // namespace tavelo::bench
