#include "professor/features/shared_folder/contributed_files.h"

#include "base/file_names.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace tavelo::professor {

namespace {
constexpr std::size_t kStoreCap = 4 << 20;
}  // namespace

void ContributedFiles::load() {
  entries_.clear();
  auto text = readFile(store_, kStoreCap);
  if (!text) return;
  auto doc = json::parse(*text);
  if (!doc || !doc->is_object()) {
    logging::logf("pasta compartilhada: %s danificado, arquivos dos alunos esquecidos", utf8Of(store_.filename()).c_str());
    return;
  }
  for (const auto& [name, value] : doc->items()) {
    Entry entry;
    if (value.is_object() && json::readString(value, "versao", entry.version) &&
        json::readString(value, "notebook", entry.fromId) && !entry.version.empty())
      entries_[name] = entry;
  }
}

bool ContributedFiles::isStudents(const std::string& name, const std::string& version, const std::string& fromId) const {
  const auto it = entries_.find(name);
  return it != entries_.end() && it->second.version == version && (fromId.empty() || it->second.fromId == fromId);
}

void ContributedFiles::note(const std::string& name, const std::string& version, const std::string& fromId) {
  entries_[name] = {version, fromId};
  save();
}

void ContributedFiles::keepOnly(const std::map<std::string, HubFile>& folder) {
  const std::size_t before = entries_.size();
  std::erase_if(entries_, [&](const auto& entry) {
    const auto file = folder.find(entry.first);
    return file == folder.end() || file->second.signature() != entry.second.version;
  });
  if (entries_.size() != before) save();
}

void ContributedFiles::clear() {
  if (entries_.empty()) return;
  entries_.clear();
  save();
}

void ContributedFiles::save() const {
  json::OrderedJson doc = json::OrderedJson::object();
  for (const auto& [name, entry] : entries_) doc[name] = {{"versao", entry.version}, {"notebook", entry.fromId}};
  if (auto ec = writeFileAtomic(store_, json::dumpIndented(doc), kModePublic))
    logging::logf("pasta compartilhada: nao consegui gravar %s: %s", utf8Of(store_.filename()).c_str(), ec.message().c_str());
}

}  // namespace tavelo::professor
