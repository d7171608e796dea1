#pragma once
// The stand-in's state directory: input files that tests write (re-read on every use) and the
// side-effect journal.
#include <filesystem>
#include <optional>
#include <string>

#include "agente/platform/sim/journal.h"
#include "base/json.h"

namespace tavelo::agente::sim {

class StateDir {
 public:
  explicit StateDir(std::filesystem::path dir);

  const std::filesystem::path& path() const { return dir_; }
  Journal& journal() { return journal_; }

  // The parsed file, or nothing when it is missing or damaged (a damaged file is logged and
  // left in place for whoever wrote it to look at; `damaged`, when given, tells the two apart).
  std::optional<json::Json> read(const std::string& name, bool* damaged = nullptr) const;
  // The string member `key` of the object in file `name`; empty when any of them is missing.
  std::string text(const std::string& name, std::string_view key) const;
  // Atomic whole-file write; returns an error text, "" on success.
  std::string write(const std::string& name, const json::Json& value) const;

 private:
  std::filesystem::path dir_;
  Journal journal_;
};

}  // namespace tavelo::agente::sim
