#include "agente/session/file_receiver.h"

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/utf8.h"

namespace fs = std::filesystem;

namespace tavelo::agente {

namespace {

constexpr const char* kNotReceived = "Arquivo não recebido";

template <class F, class... Args>
void notify(const F& f, Args&&... args) {
  if (f) f(std::forward<Args>(args)...);
}

bool isPartial(const std::string& name) { return name.starts_with(kPartPrefix) && name.ends_with(kPartSuffix); }

}  // namespace

FileReceiver::FileReceiver(fs::path folder, ReceiveNotices notices)
    : folder_(std::move(folder)), notices_(std::move(notices)) {}

void FileReceiver::removeStalePartials() {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored) && isPartial(utf8Of(it->path().filename()))) {
      fs::remove(it->path(), ignored);
      logging::logf("arquivo parcial removido: %s", escapeForLog(utf8Of(it->path().filename())).c_str());
    }
  }
}

bool FileReceiver::dropLocked() {
  if (!open_) return false;
  open_->out.close();
  std::error_code ignored;
  fs::remove(open_->part, ignored);
  open_.reset();
  return true;
}

void FileReceiver::interrupted() {
  notify(notices_.failed, "Recebimento interrompido", "A conexão com o professor caiu durante o envio.");
}

void FileReceiver::begin(const std::string& name, std::int64_t total) {
  std::unique_lock lock(mu_);
  if (dropLocked()) interrupted();
  if (auto ec = ensureDir(folder_)) {
    lock.unlock();
    logging::logf("arquivo %s: nao consegui criar %s: %s", escapeForLog(name).c_str(), escapeForLog(utf8Of(folder_)).c_str(),
                  ec.message().c_str());
    notify(notices_.failed, kNotReceived, "Não foi possível criar a pasta Recebidos.");
    return;
  }
  const std::string safe = safeFileName(name);
  Open file{.part = folder_ / pathFromUtf8(std::string(kPartPrefix) + safe + std::string(kPartSuffix)), .name = safe,
            .total = total};
  file.out.open(file.part, std::ios::binary | std::ios::trunc);
  if (!file.out) {
    lock.unlock();
    logging::logf("arquivo %s: nao consegui criar o arquivo", escapeForLog(name).c_str());
    notify(notices_.failed, kNotReceived, "Não foi possível gravar o arquivo.");
    return;
  }
  open_ = std::move(file);
  lock.unlock();
  notify(notices_.started, safe);
}

void FileReceiver::chunk(std::string_view bytes) {
  std::unique_lock lock(mu_);
  if (!open_) return;
  open_->out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!open_->out) {
    // A full disk would otherwise end in a shortened file that looks complete.
    const std::string name = open_->name;
    dropLocked();
    lock.unlock();
    logging::logf("erro ao gravar arquivo: %s", escapeForLog(name).c_str());
    notify(notices_.failed, kNotReceived, "Não foi possível gravar o arquivo.");
    return;
  }
  open_->received += static_cast<std::int64_t>(bytes.size());
  if (open_->total <= 0) return;
  const int percent = static_cast<int>(open_->received * 100 / open_->total);
  if (percent < open_->lastPercent + kProgressStep) return;
  open_->lastPercent = percent;
  lock.unlock();
  notify(notices_.progressed, percent);
}

std::optional<fs::path> FileReceiver::end() {
  std::unique_lock lock(mu_);
  if (!open_) return std::nullopt;
  Open file = std::move(*open_);
  open_.reset();
  lock.unlock();
  file.out.close();
  std::error_code ec;
  if (file.out.fail()) ec = std::make_error_code(std::errc::io_error);
  std::optional<fs::path> stored;
  if (!ec) stored = place(file.part, file.name, ec);
  if (!stored) {
    std::error_code ignored;
    fs::remove(file.part, ignored);
    if (notices_.dropWhenNotReplaced && ec == std::errc::file_exists) {
      logging::logf("arquivo %s deixado de lado: a copia local mudou e vai antes ao professor", escapeForLog(file.name).c_str());
      return std::nullopt;
    }
    logging::logf("erro ao finalizar %s: %s", escapeForLog(file.name).c_str(), ec.message().c_str());
    notify(notices_.failed, kNotReceived, "Não foi possível gravar o arquivo.");
    return std::nullopt;
  }
  logging::logf("arquivo recebido: %s", escapeForLog(utf8Of(*stored)).c_str());
  notify(notices_.received, utf8Of(stored->filename()));
  return stored;
}

std::optional<fs::path> FileReceiver::place(const fs::path& part, const std::string& name, std::error_code& ec) {
  const fs::path target = folder_ / pathFromUtf8(name);
  std::error_code ignored;
  if (notices_.mayReplace && fs::exists(target, ignored)) {
    if (notices_.mayReplace(target)) {
      fs::rename(part, target, ec);
      return ec ? std::nullopt : std::optional(target);
    }
    if (notices_.dropWhenNotReplaced) {
      ec = std::make_error_code(std::errc::file_exists);
      return std::nullopt;
    }
  }
  return moveToFreeName(part, folder_, name, ec);
}

void FileReceiver::abort() {
  std::unique_lock lock(mu_);
  if (!dropLocked()) return;
  lock.unlock();
  interrupted();
}

void FileReceiver::connectionLost() {
  std::unique_lock lock(mu_);
  if (!dropLocked()) return;
  lock.unlock();
  logging::logf("recebimento interrompido: o professor desconectou");
  interrupted();
}

}  // namespace tavelo::agente
