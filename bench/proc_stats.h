#pragma once
// What the kernel counts for a process: CPU time spent (user + system, all threads) and resident
// memory.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::bench {

std::optional<double> cpuSecondsOf(pid_t pid);
std::optional<std::int64_t> residentKbOf(pid_t pid);
// Context switches of all its threads, voluntary and not: how often it went to sleep and woke
// up, which the load of the machine disturbs far less than CPU time.
std::optional<std::uint64_t> contextSwitchesOf(pid_t pid);
// The tool's own CPU time, to show whether the generator itself ran short of CPU.
std::optional<double> ownCpuSeconds();
// The 1, 5 and 15 minute load averages as the kernel prints them ("?" when unreadable).
std::string loadAverage();

// utime + stime in clock ticks from the text of /proc/<pid>/stat.
std::optional<std::uint64_t> cpuTicksFromStat(std::string_view stat);
// VmRSS in KiB from the text of /proc/<pid>/status.
std::optional<std::int64_t> residentKbFromStatus(std::string_view status);
// voluntary_ctxt_switches + nonvoluntary_ctxt_switches from the text of a thread's status.
std::optional<std::uint64_t> contextSwitchesFromStatus(std::string_view status);

}  // namespace tavelo::bench
