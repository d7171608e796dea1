#pragma once
// The baseline: the TLS WebSocket sink (ws_sink) on a free loopback port, with the console's own
// certificate and key so the handshakes cost the same.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/child_process.h"

namespace tavelo::bench {

class SinkProcess {
 public:
  static std::unique_ptr<SinkProcess> launch(const std::filesystem::path& binary, const std::filesystem::path& dir,
                                             const std::filesystem::path& cert, const std::filesystem::path& key,
                                             std::string& error);

  pid_t pid() const { return process_->pid(); }
  std::uint16_t port() const { return port_; }
  // Stops it; the number of frames it received, as it reports on its way out.
  std::optional<std::uint64_t> stopAndCountFrames();

 private:
  SinkProcess(std::filesystem::path output, std::uint16_t port) : output_(std::move(output)), port_(port) {}

  std::filesystem::path output_;
  std::uint16_t port_;
  std::unique_ptr<ChildProcess> process_;
};

// The sink's last words: "ws_sink: frames=<n> bytes=<n>".
std::optional<std::uint64_t> framesFromSinkOutput(std::string_view output);

}  // namespace tavelo::bench
