#pragma once
// A program the tool starts and owns (the console, the sink): its own process group, so a Ctrl-C
// in the terminal reaches only the tool, which then stops it; killed with the tool if the tool
// dies first.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavelo::bench {

class ChildProcess {
 public:
  // Starts argv[0] with `argv` in `cwd`, standard output and error going to `output`. Nothing
  // (and `error` set) when it cannot be started.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                             const std::filesystem::path& cwd,
                                             const std::filesystem::path& output, std::string& error);
  ~ChildProcess();  // stops it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits until `up` says yes while it still runs; false when it ended first or `limit` passed.
  bool comesUp(const std::function<bool()>& up, std::chrono::milliseconds limit);
  // SIGTERM, then SIGKILL once `grace` has passed; waits until it has gone. Returns its raw wait
  // status (-1 when it was already collected).
  int stop(std::chrono::milliseconds grace);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  bool reap(int options);

  pid_t pid_;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace tavelo::bench
