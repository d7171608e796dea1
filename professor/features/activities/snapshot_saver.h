#pragma once
// One saver per store: a change marks the store dirty and at most one task writes, always the
// newest snapshot, so an older snapshot can never land after a newer one (and an erase cannot be
// undone by a late save). Writes are atomic; an empty snapshot removes the file.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "professor/link/poster.h"

namespace tavelo::professor {

class SnapshotSaver {
 public:
  // `snapshot` runs on the saving task with no lock of the saver held; "" means "no file".
  SnapshotSaver(std::filesystem::path file, Poster post, std::function<std::string()> snapshot)
      : file_(std::move(file)), post_(std::move(post)), snapshot_(std::move(snapshot)) {}

  // Asks for a save of the state as it will be when the saving task reads it.
  void requestSave();
  const std::filesystem::path& file() const { return file_; }

 private:
  void saveUntilClean();

  const std::filesystem::path file_;
  Poster post_;
  std::function<std::string()> snapshot_;
  std::mutex mu_;
  bool dirty_ = false;
  bool saving_ = false;
};

}  // namespace tavelo::professor
