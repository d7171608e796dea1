#include "bench/console_process.h"

#include <cstdlib>

#include "base/files.h"
#include "base/strings.h"
#include "bench/loopback.h"

namespace fs = std::filesystem;

namespace tavelo::bench {

namespace {

constexpr std::chrono::milliseconds kReadyLimit{15000};
constexpr std::chrono::milliseconds kStopGrace{3000};
constexpr std::string_view kReadyLine = "Painel em http://";
constexpr const char* kOutputFile = "console.out";

}  // namespace

std::unique_ptr<ConsoleProcess> ConsoleProcess::launch(const fs::path& binary, const fs::path& dir, std::string& error) {
  const fs::path copy = dir / "professor";
  std::error_code ec;
  fs::copy_file(binary, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = "cannot copy the console from " + binary.string() + ": " + ec.message();
    return nullptr;
  }
  const auto ports = twoFreeLoopbackPorts();
  if (!ports) {
    error = "no free loopback ports";
    return nullptr;
  }
  // The console mirrors a folder on its user's desktop: give it a home inside the scratch
  // directory, never the real one (the child inherits the variable).
  const fs::path home = dir / "home";
  if (ensureDir(home) || setenv("HOME", home.c_str(), 1) != 0) {
    error = "cannot make a home folder in " + dir.string();
    return nullptr;
  }
  const auto [agentPort, panelPort] = *ports;
  std::unique_ptr<ConsoleProcess> console(new ConsoleProcess(dir, agentPort, panelPort));
  console->process_ = ChildProcess::start({copy.string(), "-agentes", "127.0.0.1:" + std::to_string(agentPort),
                                           "-painel", "127.0.0.1:" + std::to_string(panelPort)},
                                          dir, dir / kOutputFile, error);
  if (!console->process_) return nullptr;

  const auto ready = [&] { return console->output().find(kReadyLine) != std::string::npos && acceptsTcp(agentPort); };
  if (!console->process_->comesUp(ready, kReadyLimit)) {
    error = "the console did not come up; its output:\n" + console->output();
    return nullptr;
  }
  console->token_ = std::string(trim(console->readData("token.txt").value_or("")));
  console->panel_.key = std::string(trim(console->readData("painel.chave").value_or("")));
  if (console->token_.empty() || console->panel_.key.empty()) {
    error = "the console wrote no token.txt or no painel.chave";
    return nullptr;
  }
  return console;
}

std::optional<std::string> ConsoleProcess::readData(const std::string& name) const { return readFile(dir_ / name); }

std::string ConsoleProcess::output() const { return readData(kOutputFile).value_or(""); }

void ConsoleProcess::stop() { process_->stop(kStopGrace); }

}  // namespace tavelo::bench
