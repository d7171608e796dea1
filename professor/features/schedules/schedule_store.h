#pragma once
// "agenda.json": the routines the panel saved, kept exactly as it sent them (the notebooks give
// them their meaning). No file, or an empty one, means no list was ever saved: the notebooks then
// keep whatever they hold.
#include <filesystem>
#include <mutex>
#include <string>

namespace tavelo::professor {

struct StoredSchedules {
  std::string list;      // a JSON array; "[]" when none was saved
  bool present = false;  // a list was saved (an empty one too)
};

class ScheduleStore {
 public:
  explicit ScheduleStore(std::filesystem::path file) : file_(std::move(file)) {}

  StoredSchedules read();
  // Writes the list whole; the error text when it could not be written (the old file stays).
  std::string save(const std::string& list);

 private:
  const std::filesystem::path file_;
  std::mutex mu_;  // the schedule lock: the file
};

}  // namespace tavelo::professor
