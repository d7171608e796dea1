#include "bench/proc_stats.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/strings.h"

namespace tavelo::bench {

namespace {

// Fields of /proc/<pid>/stat counted from the one after the command name's ')': the state is
// 0, utime 11 and stime 12.
constexpr int kUtimeField = 11;
constexpr int kStimeField = 12;

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
  auto value = parseInt(text);
  if (!value || *value < 0) return std::nullopt;
  return static_cast<std::uint64_t>(*value);
}

std::optional<std::string> procFile(pid_t pid, const char* name) {
  return readFile("/proc/" + std::to_string(pid) + "/" + name, 1 << 20);
}

double ticksToSeconds(std::uint64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)); }

}  // namespace

std::optional<std::uint64_t> cpuTicksFromStat(std::string_view stat) {
  // The command name may hold spaces and parentheses: count from the last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::vector<std::string> fields = split(trim(stat.substr(close + 1)), ' ');
  if (fields.size() <= kStimeField) return std::nullopt;
  auto utime = parseUnsigned(fields[kUtimeField]);
  auto stime = parseUnsigned(fields[kStimeField]);
  if (!utime || !stime) return std::nullopt;
  return *utime + *stime;
}

// The text after "name:" on the status line of that name.
std::optional<std::string> statusField(std::string_view status, std::string_view name) {
  for (const std::string& line : split(status, '\n')) {
    std::string_view rest = line;
    if (rest.starts_with(name) && rest.substr(name.size()).starts_with(':'))
      return std::string(trim(rest.substr(name.size() + 1)));
  }
  return std::nullopt;
}

std::optional<std::int64_t> residentKbFromStatus(std::string_view status) {
  auto value = statusField(status, "VmRSS");
  if (!value) return std::nullopt;
  std::string_view text = *value;
  if (!text.ends_with("kB")) return std::nullopt;
  auto kb = parseUnsigned(trim(text.substr(0, text.size() - 2)));
  if (!kb) return std::nullopt;
  return static_cast<std::int64_t>(*kb);
}

std::optional<std::uint64_t> contextSwitchesFromStatus(std::string_view status) {
  auto voluntary = parseUnsigned(statusField(status, "voluntary_ctxt_switches").value_or(""));
  auto involuntary = parseUnsigned(statusField(status, "nonvoluntary_ctxt_switches").value_or(""));
  if (!voluntary || !involuntary) return std::nullopt;
  return *voluntary + *involuntary;
}

std::optional<double> cpuSecondsOf(pid_t pid) {
  auto text = procFile(pid, "stat");
  if (!text) return std::nullopt;
  auto ticks = cpuTicksFromStat(*text);
  if (!ticks) return std::nullopt;
  return ticksToSeconds(*ticks);
}

std::optional<std::int64_t> residentKbOf(pid_t pid) {
  auto text = procFile(pid, "status");
  if (!text) return std::nullopt;
  return residentKbFromStatus(*text);
}

std::optional<std::uint64_t> contextSwitchesOf(pid_t pid) {
  // Each thread counts its own; threads that ended meanwhile are not counted.
  std::error_code ec;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", ec);
  if (ec) return std::nullopt;
  std::uint64_t total = 0;
  for (const auto& task : tasks) {
    auto status = readFile(task.path() / "status", 1 << 20);
    if (auto switches = status ? contextSwitchesFromStatus(*status) : std::nullopt) total += *switches;
  }
  return total;
}

std::optional<double> ownCpuSeconds() { return cpuSecondsOf(getpid()); }

std::string loadAverage() {
  const std::string text = readFile("/proc/loadavg", 4096).value_or("");
  const std::vector<std::string> fields = split(trim(text), ' ');
  if (fields.size() < 3) return "?";
  return fields[0] + " " + fields[1] + " " + fields[2];
}

}  // namespace tavelo::bench
