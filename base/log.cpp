#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "base/files.h"
#include "base/local_time.h"

namespace tavelo::logging {

namespace {

struct LogState {
  std::mutex mu;
  std::FILE* file = nullptr;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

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

bool open(const std::filesystem::path& file, std::uintmax_t cutAbove) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  const bool cut = !ec && size > cutAbove;
  std::FILE* f = openWithMode(file, cut ? "wb" : "ab", kModePublic);
  if (!f) return false;
  auto& s = state();
  std::lock_guard lock(s.mu);
  if (s.file) std::fclose(s.file);
  s.file = f;
  return true;
}

void setEcho(bool echo) {
  auto& s = state();
  std::lock_guard lock(s.mu);
  s.echo = echo;
}

void line(std::string_view message) {
  std::string text = timestamp(std::time(nullptr));
  text += ' ';
  text += message;
  text += '\n';
  auto& s = state();
  std::lock_guard lock(s.mu);  // short writes of one line; keeps lines whole across threads
  if (s.file) {
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fflush(s.file);
  }
  if (s.echo || !s.file) std::fwrite(text.data(), 1, text.size(), stderr);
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
  std::exit(1);
}

}  // namespace tavelo::logging
