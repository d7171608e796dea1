#include "professor/features/schedules/schedule_store.h"

#include "base/files.h"

namespace tavelo::professor {

namespace {

// A saved list is at most 1 MiB of compact JSON; indenting it can make it a few times larger.
constexpr std::size_t kMaxFileBytes = 16u << 20;

}  // namespace

StoredSchedules ScheduleStore::read() {
  std::lock_guard lock(mu_);
  auto text = readFile(file_, kMaxFileBytes);
  if (!text || text->empty()) return {"[]", false};
  return {std::move(*text), true};
}

std::string ScheduleStore::save(const std::string& list) {
  std::lock_guard lock(mu_);
  if (auto ec = writeFileAtomic(file_, list, kModePublic)) return ec.message();
  return "";
}

}  // namespace tavelo::professor
