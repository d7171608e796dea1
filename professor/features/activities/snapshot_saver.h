#pragma once
// One saver per store: a change marks the store dirty and at most one task writes, always the
// newest snapshot, so an older snapshot can never land after a newer one (and an erase cannot be
// undone by a late save). Writes are atomic; an empty snapshot removes the file. Writes are at
// least kMinInterval apart: a burst of changes costs one write per interval, and the last change
// of a burst still reaches the disk once the interval has passed.
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "professor/link/poster.h"

namespace tavelo::professor {

class SnapshotSaver {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kMinInterval{2000};

  // `snapshot` runs on the saving task with no lock of the saver held; "" means "no file".
  SnapshotSaver(std::filesystem::path file, DelayedPoster later, std::function<std::string()> snapshot,
                std::function<Clock::time_point()> now = Clock::now)
      : file_(std::move(file)), later_(std::move(later)), snapshot_(std::move(snapshot)), now_(std::move(now)) {}

  // Asks for a save of the state as it will be when the saving task reads it.
  void requestSave();
  const std::filesystem::path& file() const { return file_; }

 private:
  std::chrono::milliseconds claimTaskLocked();  // marks a task as scheduled; its wait
  void save();

  const std::filesystem::path file_;
  DelayedPoster later_;
  std::function<std::string()> snapshot_;
  std::function<Clock::time_point()> now_;
  std::mutex mu_;
  bool dirty_ = false;
  bool scheduled_ = false;  // a save task is waiting or running
  Clock::time_point lastWrite_{};
};

}  // namespace tavelo::professor
