#include "base/log_file.h"

#include <system_error>
#include <utility>

#include "base/files.h"

namespace tavelo::logging {

std::unique_ptr<LogFile> LogFile::open(const std::filesystem::path& path, std::uintmax_t cutAbove) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  const bool cut = !ec && size > cutAbove;
  std::FILE* file = openWithMode(path, cut ? "wb" : "ab", kModePublic);
  if (!file) return nullptr;
  return std::unique_ptr<LogFile>(new LogFile(path, file, cutAbove));
}

LogFile::LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t cutAbove)
    : path_(std::move(path)), file_(file), cutAbove_(cutAbove) {}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

void LogFile::write(std::string_view text) {
  // A batch larger than the bound on its own goes into an empty file rather than nowhere.
  if (added_ > 0 && added_ + text.size() > cutAbove_ && !startAfresh()) return;
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fflush(file_);
  added_ += text.size();
}

// Starts the file afresh, as at start. A file that cannot be reopened takes no more lines.
bool LogFile::startAfresh() {
  if (file_) std::fclose(file_);
  file_ = openWithMode(path_, "wb", kModePublic);
  added_ = 0;
  if (!file_) return false;
  write(stampedLine("log: arquivo esvaziado (limite de " + std::to_string(cutAbove_) + " bytes)"));
  return true;
}

}  // namespace tavelo::logging
