#pragma once
// The last lines of the console's log for the support report, with every secret and every trace
// of the students taken out.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavelo::professor {

// What must never leave the console, beyond the patterns every report masks.
struct LogSecrets {
  std::vector<std::string> literals;     // the panel key, the pairing token
  std::vector<std::string> userNames;    // the notebooks' user names
  std::vector<std::string> ownAddresses; // the console's own addresses stay readable
};

// Only this much of the file's end is read.
inline constexpr std::size_t kLogTailBytes = 131072;
inline constexpr std::size_t kLogLineBytes = 300;

// One log line as the report shows it: e-mail addresses, secret settings, the literals, the user
// names and every IPv4 address but the console's own replaced.
std::string maskLogLine(std::string_view line, const LogSecrets& secrets);
// Whether a line stays out of the report whole (remote-command lines may hold command text).
bool droppedLogLine(std::string_view line);
// The last n lines of `text` (the end of the log), each masked and cut.
std::vector<std::string> lastLogLinesOfText(std::string_view text, std::size_t n, const LogSecrets& secrets);
// The same from the file's last kLogTailBytes; nothing when it cannot be read.
std::vector<std::string> lastLogLines(const std::filesystem::path& file, std::size_t n, const LogSecrets& secrets);

}  // namespace tavelo::professor
