#pragma once
// A fresh directory under the system's temporary folder for one run, removed afterwards unless
// the caller wants to look at it.
#include <filesystem>
#include <string>

namespace tavelo::bench {

class ScratchDir {
 public:
  explicit ScratchDir(bool keep);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Empty when the directory could not be made.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool keep_;
};

}  // namespace tavelo::bench
