#include "professor/features/activities/snapshot_saver.h"

#include "base/files.h"
#include "base/log.h"

namespace tavelo::professor {

void SnapshotSaver::requestSave() {
  std::chrono::milliseconds wait;
  {
    std::lock_guard lock(mu_);
    dirty_ = true;
    if (scheduled_) return;  // the waiting or running task sees the mark
    wait = claimTaskLocked();
  }
  later_(wait, [this] { save(); });  // outside the lock: a test's runner may save at once
}

std::chrono::milliseconds SnapshotSaver::claimTaskLocked() {
  scheduled_ = true;
  const auto due = lastWrite_ + kMinInterval;
  const auto now = now_();
  return due > now ? std::chrono::ceil<std::chrono::milliseconds>(due - now) : std::chrono::milliseconds(0);
}

void SnapshotSaver::save() {
  {
    std::lock_guard lock(mu_);
    dirty_ = false;
  }
  const std::string text = snapshot_();
  std::error_code ec;
  if (text.empty()) std::filesystem::remove(file_, ec);
  else ec = writeFileAtomic(file_, text, kModePublic);
  if (ec) logging::logf("%s: %s", file_.filename().string().c_str(), ec.message().c_str());
  std::chrono::milliseconds wait;
  {
    std::lock_guard lock(mu_);
    lastWrite_ = now_();
    scheduled_ = false;
    if (!dirty_) return;
    wait = claimTaskLocked();  // a change during the write: the next write waits its interval
  }
  later_(wait, [this] { save(); });
}

}  // namespace tavelo::professor
