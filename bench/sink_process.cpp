#include "bench/sink_process.h"

#include "base/files.h"
#include "base/strings.h"
#include "bench/loopback.h"

namespace fs = std::filesystem;

namespace tavelo::bench {

namespace {

constexpr std::chrono::milliseconds kReadyLimit{10000};
constexpr std::chrono::milliseconds kStopGrace{5000};
constexpr std::string_view kFramesKey = "ws_sink: frames=";

}  // namespace

std::unique_ptr<SinkProcess> SinkProcess::launch(const fs::path& binary, const fs::path& dir, const SinkFiles& files,
                                                 std::string& error) {
  const auto ports = twoFreeLoopbackPorts();
  if (!ports) {
    error = "no free loopback ports for the sink";
    return nullptr;
  }
  const auto [port, panelPort] = *ports;
  std::unique_ptr<SinkProcess> sink(new SinkProcess(dir / "sink.out", port, panelPort));
  sink->process_ = ChildProcess::start(
      {binary.string(), "-listen", "127.0.0.1:" + std::to_string(port), "-cert", files.cert.string(), "-key",
       files.key.string(), "-panel", "127.0.0.1:" + std::to_string(panelPort), "-agents-reply",
       files.agentsReply.string(), "-frame-reply", files.frameReply.string()},
      dir, sink->output_, error);
  if (!sink->process_) return nullptr;
  if (!sink->process_->comesUp([&] { return acceptsTcp(port) && acceptsTcp(panelPort); }, kReadyLimit)) {
    error = "the sink did not come up; its output:\n" + readFile(sink->output_).value_or("");
    return nullptr;
  }
  return sink;
}

std::unique_ptr<SinkProcess> launchSinkBeside(const ConsoleProcess& console, const fs::path& binary, const fs::path& dir,
                                              std::string_view agentsReply, std::string_view frameReply,
                                              std::string& error) {
  const SinkFiles files{console.certFile(), console.keyFile(), dir / "sink-agents.json", dir / "sink-frame.jpg"};
  if (writeFileAtomic(files.agentsReply, agentsReply, kModePublic) ||
      writeFileAtomic(files.frameReply, frameReply, kModePublic)) {
    error = "cannot write the sink's panel replies";
    return nullptr;
  }
  return SinkProcess::launch(binary, dir, files, error);
}

std::optional<std::uint64_t> SinkProcess::stopAndCountFrames() {
  process_->stop(kStopGrace);
  return framesFromSinkOutput(readFile(output_).value_or(""));
}

std::optional<std::uint64_t> framesFromSinkOutput(std::string_view output) {
  const auto at = output.rfind(kFramesKey);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = output.substr(at + kFramesKey.size());
  rest = rest.substr(0, rest.find_first_not_of("0123456789"));
  auto frames = parseInt(rest);
  if (!frames || *frames < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*frames);
}

}  // namespace tavelo::bench
