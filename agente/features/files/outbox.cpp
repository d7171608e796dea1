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

constexpr std::size_t kRememberedRefusalsMax = 1024;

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

std::string refusalText(proto::UploadRefusal why) {
  using proto::UploadRefusal;
  switch (why) {
    case UploadRefusal::size: return " · o arquivo passa do limite de 100 MB.";
    case UploadRefusal::name: return " · o professor não aceita esse nome de arquivo; renomeie-o.";
    case UploadRefusal::quota: return " · a pasta de entregas deste notebook está cheia; avise o professor.";
    case UploadRefusal::disk: return " · o disco do professor está cheio; avise o professor.";
    default: return " · vou tentar de novo em instantes.";
  }
}

std::optional<std::chrono::seconds> retryAfter(proto::UploadRefusal why) {
  using proto::UploadRefusal;
  switch (why) {
    case UploadRefusal::size:
    case UploadRefusal::name: return std::nullopt;
    case UploadRefusal::pace: return std::chrono::seconds(60);
    case UploadRefusal::quota:
    case UploadRefusal::disk: return std::chrono::seconds(300);
    default: return std::chrono::seconds(0);
  }
}

Outbox::Outbox(fs::path outbox, fs::path sent, Send send, OutboxNotices notices)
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
    if (!waitsAfterRefusal(file, now)) deliver(file, now);
  }
}

bool Outbox::waitsAfterRefusal(const ScannedFile& file, fs::file_time_type now) const {
  const auto it = refused_.find(file.name);
  return it != refused_.end() && it->second.size == file.size && it->second.written == file.written &&
         now < it->second.retryAt;
}

void Outbox::deliver(const ScannedFile& file, fs::file_time_type now) {
  notices_.sending(file.name);
  const UploadResult result = send_(outbox_ / pathFromUtf8(file.name), file.name);
  if (!result.ok) return noteRefusal(file, result, now);
  refused_.erase(file.name);
  logging::logf("entregue ao professor: %s", escapeForLog(file.name).c_str());
  moveToSent(file);
  notices_.delivered(file.name);
}

void Outbox::noteRefusal(const ScannedFile& file, const UploadResult& result, fs::file_time_type now) {
  logging::logf("entrega de %s falhou: %s", escapeForLog(file.name).c_str(), result.error.c_str());
  const auto before = refused_.find(file.name);
  const bool toldAlready = before != refused_.end() && before->second.why == result.why &&
                           before->second.size == file.size && before->second.written == file.written;
  if (!toldAlready) notices_.failed(file.name, refusalText(result.why));
  const auto wait = retryAfter(result.why);
  const auto retryAt = wait ? now + *wait : fs::file_time_type::max();
  if (refused_.size() >= kRememberedRefusalsMax) refused_.clear();  // files the student since removed
  refused_[file.name] = Refused{file.size, file.written, retryAt, result.why};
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
