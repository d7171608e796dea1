#include "bench/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "bench/stop_signal.h"

namespace tavelo::bench {

namespace {

constexpr std::chrono::milliseconds kReapPoll{20};

// Runs in the child between fork and exec: system calls only (the parent has threads).
[[noreturn]] void execChild(pid_t parent, const std::vector<char*>& argv, const char* cwd, const char* output) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(127);  // the tool died before prctl took effect
  setpgid(0, 0);
  const int out = open(output, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || in < 0 || chdir(cwd) != 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  const std::filesystem::path& cwd,
                                                  const std::filesystem::path& output, std::string& error) {
  if (argv.empty()) {
    error = "no program given";
    return nullptr;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::string cwdText = cwd.string();
  const std::string outputText = output.string();
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return nullptr;
  }
  if (pid == 0) execChild(parent, args, cwdText.c_str(), outputText.c_str());
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid));
}

ChildProcess::~ChildProcess() { stop(std::chrono::milliseconds(3000)); }

bool ChildProcess::reap(int options) {
  if (exited_) return true;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, options);
  if (r == pid_ || (r < 0 && errno == ECHILD)) {
    exited_ = true;
    status_ = r == pid_ ? status : -1;
  }
  return exited_;
}

bool ChildProcess::running() { return !reap(WNOHANG); }

bool ChildProcess::comesUp(const std::function<bool()>& up, std::chrono::milliseconds limit) {
  return waitUntil([&] { return !running() || up(); }, limit) && running();
}

int ChildProcess::stop(std::chrono::milliseconds grace) {
  if (reap(WNOHANG)) return status_;
  kill(pid_, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < end) {
    if (reap(WNOHANG)) return status_;
    std::this_thread::sleep_for(kReapPoll);
  }
  kill(pid_, SIGKILL);
  reap(0);
  return status_;
}

}  // namespace tavelo::bench
