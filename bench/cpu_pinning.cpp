#include "bench/cpu_pinning.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/strings.h"

namespace tavelo::bench {

namespace {

int processors() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

bool enoughProcessors(int count, std::string& error) {
  if (count >= 1 && count < processors()) return true;
  error = "this machine has " + std::to_string(processors()) + " processors: " + std::to_string(count) +
          " for the programs would leave none for the notebooks";
  return false;
}

cpu_set_t processorsFrom(int first, int last) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu = first; cpu < last; ++cpu) CPU_SET(cpu, &set);
  return set;
}

bool pin(pid_t task, const cpu_set_t& set, std::string& error) {
  if (sched_setaffinity(task, sizeof set, &set) == 0) return true;
  error = "sched_setaffinity(" + std::to_string(task) + "): " + std::strerror(errno);
  return false;
}

}  // namespace

bool pinToFirstProcessors(pid_t pid, int count, std::string& error) {
  if (!enoughProcessors(count, error)) return false;
  const cpu_set_t set = processorsFrom(0, count);
  std::error_code ec;
  // A thread's affinity is its own: every thread the program already runs is pinned.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    const auto task = parseInt(entry.path().filename().string());
    if (task && !pin(static_cast<pid_t>(*task), set, error)) return false;
  }
  if (ec) error = "/proc/" + std::to_string(pid) + "/task: " + ec.message();
  return !ec;
}

bool pinSelfPastProcessors(int count, std::string& error) {
  return enoughProcessors(count, error) && pin(0, processorsFrom(count, processors()), error);
}

}  // namespace tavelo::bench
