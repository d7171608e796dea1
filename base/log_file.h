#pragma once
// The log file, bounded so that nothing a peer makes the program log can fill the disk: a file
// over the bound is emptied at start, and while running the file is emptied whenever the lines
// added since it was opened or emptied would come to more than the bound. A file kept at start
// so still takes this run's first lines; it never holds much more than twice the bound.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "base/log_output.h"

namespace tavelo::logging {

class LogFile : public LogOutput {
 public:
  // Opens `path` for appending (created 0644), emptied first when larger than cutAbove bytes;
  // nothing when it cannot be opened.
  static std::unique_ptr<LogFile> open(const std::filesystem::path& path, std::uintmax_t cutAbove);
  ~LogFile() override;

  void write(std::string_view text) override;

 private:
  LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t cutAbove);
  bool startAfresh();

  const std::filesystem::path path_;
  std::FILE* file_;
  std::uintmax_t added_ = 0;  // bytes written since the file was opened or emptied
  const std::uintmax_t cutAbove_;
};

}  // namespace tavelo::logging
