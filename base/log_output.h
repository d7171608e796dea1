#pragma once
// Where log lines end up: the log file or standard error. An output is written by one writer
// thread only, with batches of whole lines.
#include <string>
#include <string_view>

namespace tavelo::logging {

class LogOutput {
 public:
  virtual ~LogOutput() = default;
  // `text` is one or more whole lines, each ending in '\n'.
  virtual void write(std::string_view text) = 0;
};

// The message as a log line: local date and time, a space, the message and '\n'.
std::string stampedLine(std::string_view message);

}  // namespace tavelo::logging
