#include "agente/features/files/outbox.h"

#include "agente/features/files/upload_sender.h"
#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/utf8.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::files {

namespace {

constexpr std::size_t kRememberedMovesMax = 1024;

bool isHiddenName(const std::string& name) { return name.starts_with(".") || name.starts_with("~$"); }

}  // namespace

std::vector<ScannedFile> SettledFiles::scan(const fs::path& folder, fs::file_time_type now) {
  std::vector<ScannedFile> ready;
  std::map<std::string, std::uintmax_t> sizes;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    const std::string name = utf8Of(it->path().filename());
    if (isHiddenName(name) || !it->is_regular_file(entryError)) continue;
    ScannedFile file{name, it->file_size(entryError), {}};
    if (!entryError) file.written = it->last_write_time(entryError);
    if (entryError || file.size == 0 || file.size > maxBytes_) continue;
    sizes[name] = file.size;
    const auto before = sizes_.find(name);
    if (before != sizes_.end() && before->second == file.size && now - file.written >= kSettleTime)
      ready.push_back(std::move(file));
  }
  sizes_ = std::move(sizes);
  return ready;
}

Outbox::Outbox(fs::path outbox, fs::path sent, std::function<std::string(const fs::path&, const std::string&)> send,
               OutboxNotices notices)
    : outbox_(std::move(outbox)), sent_(std::move(sent)), send_(std::move(send)), notices_(std::move(notices)),
      settled_(kUploadMaxBytes) {}

void Outbox::prepare() {
  (void)ensureDir(outbox_);
  (void)ensureDir(sent_);
}

void Outbox::scanOnce(fs::file_time_type now) {
  std::error_code ec;
  if (!fs::is_directory(outbox_, ec)) {
    prepare();
    return;
  }
  for (const ScannedFile& file : settled_.scan(outbox_, now)) {
    if (notMoved_.count({file.name, file.size, file.written})) {
      logging::logf("entrega %s ja enviada: tentando de novo mover para Enviados", escapeForLog(file.name).c_str());
      moveToSent(file);
      continue;
    }
    deliver(file);
  }
}

void Outbox::deliver(const ScannedFile& file) {
  notices_.sending(file.name);
  if (std::string error = send_(outbox_ / pathFromUtf8(file.name), file.name); !error.empty()) {
    logging::logf("entrega de %s falhou: %s", escapeForLog(file.name).c_str(), error.c_str());
    notices_.failed(file.name);
    return;
  }
  logging::logf("entregue ao professor: %s", escapeForLog(file.name).c_str());
  moveToSent(file);
  notices_.delivered(file.name);
}

bool Outbox::moveToSent(const ScannedFile& file) {
  std::error_code ec;
  (void)ensureDir(sent_);
  if (moveToFreeName(outbox_ / pathFromUtf8(file.name), sent_, file.name, ec)) {
    notMoved_.erase({file.name, file.size, file.written});
    return true;
  }
  logging::logf("entrega %s: nao consegui mover para Enviados: %s", escapeForLog(file.name).c_str(), ec.message().c_str());
  if (notMoved_.size() >= kRememberedMovesMax) notMoved_.clear();  // files the student since removed
  notMoved_.insert({file.name, file.size, file.written});
  return false;
}

}  // namespace tavelo::agente::features::files
