#include "professor/features/activities/snapshot_saver.h"

#include "base/files.h"
#include "base/log.h"

namespace tavelo::professor {

void SnapshotSaver::requestSave() {
  {
    std::lock_guard lock(mu_);
    dirty_ = true;
    if (saving_) return;  // the running task sees the mark and writes again
    saving_ = true;
  }
  post_([this] { saveUntilClean(); });
}

void SnapshotSaver::saveUntilClean() {
  for (;;) {
    {
      std::lock_guard lock(mu_);
      if (!dirty_) {
        saving_ = false;
        return;
      }
      dirty_ = false;
    }
    const std::string text = snapshot_();
    std::error_code ec;
    if (text.empty()) std::filesystem::remove(file_, ec);
    else ec = writeFileAtomic(file_, text, kModePublic);
    if (ec) logging::logf("%s: %s", file_.filename().string().c_str(), ec.message().c_str());
  }
}

}  // namespace tavelo::professor
