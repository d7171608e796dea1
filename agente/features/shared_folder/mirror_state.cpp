#include "agente/features/shared_folder/mirror_state.h"

#include <fstream>
#include <vector>

#include "base/file_names.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::shared_folder {

namespace {

constexpr std::size_t kStoreCap = 4 << 20;
constexpr std::size_t kHashBlock = 1 << 16;

std::string hex64(std::uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = digits[value & 0xf];
  return out;
}

}  // namespace

std::optional<std::string> contentHash(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  std::vector<char> block(kHashBlock);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash ^= static_cast<unsigned char>(block[static_cast<std::size_t>(i)]);
      hash *= 0x100000001b3ull;
    }
  }
  if (in.bad()) return std::nullopt;
  return hex64(hash);
}

std::map<std::string, SyncedFile> MirrorState::load() const {
  std::map<std::string, SyncedFile> files;
  auto text = readFile(store_, kStoreCap);
  if (!text) return files;
  auto doc = json::parse(*text);
  if (!doc || !doc->is_object()) {
    logging::logf("pasta compartilhada: %s danificado; as copias serao comparadas de novo", utf8Of(store_).c_str());
    return files;
  }
  for (const auto& [name, value] : doc->items()) {
    if (!value.is_object()) continue;
    SyncedFile file;
    std::int64_t size = 0;
    if (json::readInt(value, "tamanho", size) && json::readInt(value, "gravado", file.written) &&
        json::readString(value, "hash", file.hash) && json::readString(value, "versao", file.hubVersion) && size > 0) {
      file.size = static_cast<std::uintmax_t>(size);
      files[name] = file;
    }
  }
  return files;
}

void MirrorState::save(const std::map<std::string, SyncedFile>& files) const {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [name, file] : files)
    doc[name] = {{"tamanho", file.size}, {"gravado", file.written}, {"hash", file.hash}, {"versao", file.hubVersion}};
  (void)ensureDir(store_.parent_path());
  if (auto ec = writeFileAtomic(store_, json::dumpIndented(doc), kModePublic))
    logging::logf("pasta compartilhada: nao consegui gravar %s: %s", utf8Of(store_).c_str(), ec.message().c_str());
}

}  // namespace tavelo::agente::features::shared_folder
