#include "base/log.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "base/files_os.h"
#include "base/local_time.h"
#include "base/log_file.h"
#include "base/log_writer.h"

namespace tavelo::logging {

namespace {

// How long an ending process waits for its last lines: a stalled standard error must not keep
// it alive.
constexpr std::chrono::seconds kExitDrain{2};

class StandardError : public LogOutput {
 public:
  void write(std::string_view text) override { writeStandardError(text); }
};

// Each output has its own writer, so a stalled terminal never costs the file its lines.
struct LogState {
  std::mutex mu;  // guards the fields below; held for queueing only, never for output
  std::shared_ptr<LogWriter> file;
  std::shared_ptr<LogWriter> console;  // started with the first line it gets
  bool echo = true;
  bool ended = false;  // past the last drain: the process is going away
};

void drainAtExit();

// Never destroyed: threads may still log while the process tears its statics down.
LogState& state() {
  static LogState* s = [] {
    auto* created = new LogState;
    std::atexit(drainAtExit);
    return created;
  }();
  return *s;
}

LogWriter& console(LogState& s) {
  if (!s.console) s.console = std::make_shared<LogWriter>(std::make_unique<StandardError>());
  return *s.console;
}

// Waits, within kExitDrain, for the lines queued so far; `end` drops every later line.
void drain(bool end) {
  auto& s = state();
  std::shared_ptr<LogWriter> file, echo;
  {
    std::lock_guard lock(s.mu);
    s.ended = s.ended || end;
    file = s.file;
    echo = s.console;
  }
  const auto deadline = std::chrono::steady_clock::now() + kExitDrain;
  if (file) file->drain(deadline);
  if (echo) echo->drain(deadline);
}

// Lines logged after this, by static destructors registered earlier or by threads still
// running, are dropped: the writers must not race the runtime's own teardown of its streams.
void drainAtExit() { drain(true); }

std::string vformat(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

}  // namespace

std::string timestamp(std::time_t when) {
  const std::tm local = localTime(when);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &local);
  return buf;
}

std::string stampedLine(std::string_view message) {
  std::string text = timestamp(std::time(nullptr));
  text += ' ';
  text += message;
  text += '\n';
  return text;
}

bool open(const std::filesystem::path& file, std::uintmax_t cutAbove) {
  auto output = LogFile::open(file, cutAbove);
  if (!output) return false;
  auto writer = std::make_shared<LogWriter>(std::move(output));
  auto& s = state();
  std::lock_guard lock(s.mu);
  // A previous file's writer writes its last lines once the lock is let go.
  s.file.swap(writer);
  return true;
}

void setEcho(bool echo) {
  auto& s = state();
  std::lock_guard lock(s.mu);
  s.echo = echo;
}

void line(std::string_view message) {
  const std::string text = stampedLine(message);
  auto& s = state();
  std::lock_guard lock(s.mu);
  if (s.ended) return;
  if (s.file) s.file->push(text);
  if (s.echo || !s.file) console(s).push(text);
}

void logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  line(vformat(format, args));
  va_end(args);
}

void fatalf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  line(vformat(format, args));
  va_end(args);
  drain(false);
  std::exit(1);
}

}  // namespace tavelo::logging
