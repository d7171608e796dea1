#pragma once
// The log file: appended to and emptied whenever it would grow past its bound, at start as while
// running, so that nothing a peer makes the program log can fill the disk.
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
  LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size, std::uintmax_t cutAbove);
  bool startAfresh();

  const std::filesystem::path path_;
  std::FILE* file_;
  std::uintmax_t size_;  // what this process knows the file holds
  const std::uintmax_t cutAbove_;
};

}  // namespace tavelo::logging
