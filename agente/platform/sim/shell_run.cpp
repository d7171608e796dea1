#include "agente/platform/sim/shell_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "agente/platform/processes.h"
#include "agente/platform/run_output.h"
#include "agente/platform/sim/spawn.h"

namespace tavelo::agente::sim {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kPollStep{50};  // while the pipe is open, data wakes the wait early
constexpr milliseconds kIdleStep{10};  // without a pipe, only the exit check is left
constexpr milliseconds kReapLimit{5000};  // a killed process is gone long before this

class Pipe {
 public:
  Pipe() = default;
  ~Pipe() { closeAll(); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool open(std::string& error) {
    if (::pipe2(fds_, O_CLOEXEC) != 0) {
      error = std::string("pipe: ") + std::strerror(errno);
      return false;
    }
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    return true;
  }
  int readEnd() const { return fds_[0]; }
  int writeEnd() const { return fds_[1]; }
  void closeWriteEnd() { closeFd(fds_[1]); }

 private:
  static void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  void closeAll() {
    closeFd(fds_[0]);
    closeFd(fds_[1]);
  }
  int fds_[2] = {-1, -1};
};

// Reads what is there without blocking; false once every writer has closed the pipe.
bool readAvailable(int fd, std::string& out) {
  char buf[65536];
  for (int i = 0; i < 64; ++i) {  // bounded, so a chatty writer cannot starve the exit check
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      appendRunOutput(out, buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0;  // 0 is end of file; EAGAIN means "nothing for now"
  }
  return true;
}

// Whether the child has exited, leaving it unreaped so that its id (and the group id) cannot be
// handed to another process before the group is signalled.
bool hasExited(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

std::optional<int> reap(pid_t pid) {
  const auto until = Clock::now() + kReapLimit;
  int status = 0;
  while (Clock::now() < until) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return std::nullopt;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return std::nullopt;
}

// Waits for the shell to exit or the limit to pass, reading output meanwhile. True when the
// limit ended it.
bool follow(pid_t pid, int readFd, std::optional<Clock::time_point> deadline, std::string& out) {
  bool pipeOpen = readFd >= 0;
  for (;;) {
    if (hasExited(pid)) return false;
    auto step = pipeOpen ? kPollStep : kIdleStep;
    if (deadline) {
      auto now = Clock::now();
      if (now >= *deadline) return true;
      step = std::min(step, std::chrono::ceil<milliseconds>(*deadline - now));
    }
    if (pipeOpen) {
      pollfd p{readFd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(step.count())) > 0) pipeOpen = readAvailable(readFd, out);
    } else {
      std::this_thread::sleep_for(step);
    }
  }
}

RunResult runDetached(const std::string& commandLine) {
  // The outer shell starts the command in the background and exits at once; the command is
  // then nobody's child here, so nothing has to wait for it.
  SpawnOptions options{"/bin/sh",
                       {"sh", "-c", "/bin/sh -c \"$1\" </dev/null >/dev/null 2>&1 &", "sh", commandLine},
                       OutputTo::discard};
  RunResult result;
  auto pid = spawnProcess(options);
  if (!pid) {
    result.error = pid.error();
    return result;
  }
  result.started = true;
  reap(*pid);
  return result;
}

}  // namespace

RunResult runShell(const std::string& commandLine, const RunSpec& job) {
  if (!job.wait) return runDetached(commandLine);

  RunResult result;
  Pipe pipe;
  if (job.captureOutput && !pipe.open(result.error)) return result;
  SpawnOptions options{"/bin/sh", {"sh", "-c", commandLine},
                       job.captureOutput ? OutputTo::fd : OutputTo::discard, pipe.writeEnd(), true};
  auto spawned = spawnProcess(options);
  if (!spawned) {
    result.error = spawned.error();
    return result;
  }
  const pid_t pid = *spawned;
  result.started = true;
  pipe.closeWriteEnd();

  std::optional<Clock::time_point> deadline;
  if (job.timeLimit.count() > 0) deadline = Clock::now() + job.timeLimit;
  result.timedOut = follow(pid, pipe.readEnd(), deadline, result.output);

  // Only the time limit ends the whole group (its leader is not reaped yet, so the group id is
  // still ours); a program the command left running on purpose keeps running.
  if (result.timedOut) ::kill(-pid, SIGKILL);
  if (pipe.readEnd() >= 0) readAvailable(pipe.readEnd(), result.output);
  if (auto status = reap(pid)) result.exitCode = exitCodeOf(*status);
  return result;
}

}  // namespace tavelo::agente::sim
