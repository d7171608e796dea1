#include "agente/platform/sim/state_dir.h"

#include "base/files.h"
#include "base/log.h"

namespace tavelo::agente::sim {

namespace {
constexpr std::size_t kMaxInputBytes = 4u << 20;  // the inputs are a few lines each
}

StateDir::StateDir(std::filesystem::path dir) : dir_(std::move(dir)), journal_(dir_ / "journal.jsonl") {
  if (auto ec = ensureDir(dir_))
    logging::logf("substituto: nao foi possivel criar %s: %s", dir_.string().c_str(), ec.message().c_str());
}

std::optional<json::Json> StateDir::read(const std::string& name, bool* damaged) const {
  if (damaged) *damaged = false;
  const auto file = dir_ / name;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  auto text = readFile(file, kMaxInputBytes);
  auto value = text ? json::parse(*text) : std::nullopt;
  if (!value) {
    logging::logf("substituto: %s ilegivel", file.string().c_str());
    if (damaged) *damaged = true;
  }
  return value;
}

std::string StateDir::text(const std::string& name, std::string_view key) const {
  std::string out;
  if (auto value = read(name)) json::readString(*value, key, out);
  return out;
}

std::string StateDir::write(const std::string& name, const json::Json& value) const {
  if (auto ec = writeFileAtomic(dir_ / name, json::dumpIndented(value) + "\n", kModePublic))
    return name + ": " + ec.message();
  return "";
}

}  // namespace tavelo::agente::sim
