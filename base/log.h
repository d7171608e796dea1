#pragma once
// The process log: lines of local date and time ("2006/01/02 15:04:05"), a space and the message,
// written to the log file and to standard error by threads of their own. One log per process.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#if defined(__GNUC__)
#define TAVELO_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define TAVELO_PRINTF(a, b)
#endif

namespace tavelo::logging {

// Opens `file` for appending (created 0644), emptied at start and while running (see LogFile).
// Returns false when the file cannot be opened: lines then go to standard error only.
bool open(const std::filesystem::path& file, std::uintmax_t cutAbove);
// Whether lines are also copied to standard error (on by default).
void setEcho(bool echo);
void line(std::string_view message);  // never waits on the file or on standard error
void logf(const char* format, ...) TAVELO_PRINTF(1, 2);
// Logs the message, waits a little for it to be written and ends the process with status 1.
[[noreturn]] void fatalf(const char* format, ...) TAVELO_PRINTF(1, 2);

// "2006/01/02 15:04:05" in local time.
std::string timestamp(std::time_t when);

}  // namespace tavelo::logging
