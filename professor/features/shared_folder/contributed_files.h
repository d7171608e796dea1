#pragma once
// Which files of the shared folder students put there, each with the version that arrived and
// the notebook it came from, kept in a small store beside the console so that a restart does not
// turn the students' files into the teacher's or the other way round. A file whose version no
// longer matches (the teacher saved over it) is the teacher's from then on.
#include <filesystem>
#include <map>
#include <string>

#include "professor/features/shared_folder/hub_files.h"

namespace tavelo::professor {

class ContributedFiles {
 public:
  explicit ContributedFiles(std::filesystem::path store) : store_(std::move(store)) {}

  void load();
  // Whether `version` of `name` is a student's upload (from `fromId` when that is not empty).
  bool isStudents(const std::string& name, const std::string& version, const std::string& fromId = "") const;
  void note(const std::string& name, const std::string& version, const std::string& fromId);
  // Forgets files gone from or changed in the folder; saves when something changed.
  void keepOnly(const std::map<std::string, HubFile>& folder);
  void clear();

 private:
  struct Entry {
    std::string version;
    std::string fromId;
  };
  void save() const;

  const std::filesystem::path store_;
  std::map<std::string, Entry> entries_;
};

}  // namespace tavelo::professor
