#include "agente/features/files/upload_sender.h"

#include <fstream>
#include <vector>

#include "proto/binary.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::files {

namespace {

constexpr const char* kConsoleGone = "professor desconectou";

UploadResult notSent(proto::UploadRefusal why, std::string error) {
  return UploadResult{.ok = false, .why = why, .error = std::move(error)};
}

UploadResult fromAnswer(const proto::UploadAnswer& answer) {
  if (answer.ok) return UploadResult{.ok = true, .stored = answer.stored, .version = answer.version};
  return notSent(answer.why, "recusado pelo professor (" + std::string(proto::refusalCode(answer.why)) + ")");
}

}  // namespace

UploadResult UploadSender::send(const fs::path& file, const std::string& name, const std::string& base) {
  std::lock_guard lock(mu_);
  {
    std::lock_guard answerLock(answerMu_);
    if (stopped_) return notSent(proto::UploadRefusal::connection, kConsoleGone);
    awaiting_ = name;
    answer_.reset();
    lost_ = false;
  }
  UploadResult result = sendLocked(file, name, base);
  std::lock_guard answerLock(answerMu_);
  awaiting_.reset();
  return result;
}

void UploadSender::answered(const proto::Msg& msg) {
  auto answer = proto::readUploadAnswer(msg);
  if (!answer) return;
  {
    std::lock_guard lock(answerMu_);
    if (!awaiting_ || *awaiting_ != answer->name || answer_) return;
    answer_ = std::move(*answer);
  }
  answerCv_.notify_all();
}

void UploadSender::stop() {
  {
    std::lock_guard lock(answerMu_);
    stopped_ = true;
  }
  answerCv_.notify_all();
}

void UploadSender::connectionLost() {
  {
    std::lock_guard lock(answerMu_);
    lost_ = true;
  }
  answerCv_.notify_all();
}

std::optional<UploadResult> UploadSender::answer(bool wait) {
  std::unique_lock lock(answerMu_);
  if (wait) answerCv_.wait_for(lock, answerWait_, [this] { return answer_ || lost_ || stopped_; });
  if (answer_) return fromAnswer(*answer_);
  if (lost_ || stopped_) return notSent(proto::UploadRefusal::connection, kConsoleGone);
  if (wait) return notSent(proto::UploadRefusal::connection, "o professor nao respondeu");
  return std::nullopt;
}

UploadResult UploadSender::sendLocked(const fs::path& file, const std::string& name, const std::string& base) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!in || ec) return notSent(proto::UploadRefusal::failed, ec ? ec.message() : "nao consegui abrir o arquivo");
  if (size > kUploadMaxBytes) return notSent(proto::UploadRefusal::size, "arquivo grande demais");
  if (!channel_.connected()) return notSent(proto::UploadRefusal::connection, kConsoleGone);
  if (auto error = channel_.sendJSON(proto::toUploadBegin({name, static_cast<std::int64_t>(size), base})))
    return notSent(proto::UploadRefusal::connection, error.message());
  UploadResult streamed = streamLocked(in, size);
  if (!streamed.error.empty()) return streamed;
  return *answer(true);
}

UploadResult UploadSender::streamLocked(std::ifstream& in, std::uintmax_t size) {
  std::vector<char> buffer(proto::kChunkSize);
  for (std::uintmax_t left = size; left > 0;) {
    if (auto early = answer(false)) return *early;  // refused while the chunks go out
    const auto want = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, proto::kChunkSize));
    in.read(buffer.data(), want);
    if (in.gcount() != want) return notSent(proto::UploadRefusal::failed, "erro de leitura do arquivo");
    if (!channel_.connected()) return notSent(proto::UploadRefusal::connection, kConsoleGone);
    if (auto error = channel_.sendChunk(std::string_view(buffer.data(), static_cast<std::size_t>(want))))
      return notSent(proto::UploadRefusal::connection, error.message());
    left -= static_cast<std::uintmax_t>(want);
  }
  if (!channel_.connected()) return notSent(proto::UploadRefusal::connection, kConsoleGone);
  if (auto error = channel_.sendJSON(proto::toUploadEnd())) return notSent(proto::UploadRefusal::connection, error.message());
  return {};
}

}  // namespace tavelo::agente::features::files
