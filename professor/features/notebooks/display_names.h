#pragma once
// "nomes.json": the names the teacher gave to notebooks.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "base/revision.h"

namespace tavelo::professor {

class DisplayNames {
 public:
  explicit DisplayNames(std::filesystem::path file) : file_(std::move(file)) {}
  // Reads the file; a missing or damaged file leaves the names as they are.
  void load();
  void save();
  // The teacher's name for the notebook when one is set, else the fallback (its host name).
  std::string displayName(const std::string& id, const std::string& fallback) const;
  void set(const std::string& id, const std::string& name);  // an empty name removes it
  void erase(const std::string& id);
  // Moves with every change of the names (see base/revision.h).
  std::uint64_t revision() const { return revision_.current(); }

 private:
  std::filesystem::path file_;
  mutable std::mutex mu_;
  std::map<std::string, std::string> names_;
  Revision revision_;
  std::mutex saveMu_;
};

}  // namespace tavelo::professor
