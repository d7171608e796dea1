#pragma once
// "maquinas.json": every notebook ever seen, so the panel lists them across restarts.
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "professor/link/machines_file.h"
#include "professor/link/poster.h"
#include "professor/link/registry.h"

namespace tavelo::professor {

class KnownMachines {
 public:
  KnownMachines(std::filesystem::path file, Registry& registry, Poster post)
      : file_(std::move(file)), registry_(registry), post_(std::move(post)) {}

  // Creates an offline record for every entry of the file; a missing or damaged file is skipped.
  void load();
  // Saves in the background; saves asked for while one is pending are folded into it.
  void saveSoon();
  // Saves now; the snapshot is taken under the save lock, so an older one never lands last.
  void saveNow();

 private:
  std::filesystem::path file_;
  Registry& registry_;
  Poster post_;
  std::mutex saveMu_;
  std::atomic<bool> pending_{false};
};

}  // namespace tavelo::professor
