#include "agente/features/files/upload_sender.h"

#include <fstream>
#include <vector>

#include "proto/files.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::files {

namespace {
constexpr const char* kConsoleGone = "professor desconectou";
}  // namespace

std::string UploadSender::send(const fs::path& file, const std::string& name) {
  std::lock_guard lock(mu_);
  return sendLocked(file, name);
}

std::string UploadSender::sendLocked(const fs::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!in || ec) return ec ? ec.message() : "nao consegui abrir o arquivo";
  if (size > kUploadMaxBytes) return "arquivo grande demais";
  if (!channel_.connected()) return kConsoleGone;
  if (auto error = channel_.sendJSON(proto::toUploadBegin({name, static_cast<std::int64_t>(size)}))) return error.message();
  std::vector<char> buffer(kUploadChunk);
  for (std::uintmax_t left = size; left > 0;) {
    const auto want = static_cast<std::streamsize>(std::min<std::uintmax_t>(left, kUploadChunk));
    in.read(buffer.data(), want);
    if (in.gcount() != want) return "erro de leitura do arquivo";  // shortened while being sent
    if (!channel_.connected()) return kConsoleGone;
    if (auto error = channel_.sendChunk(std::string_view(buffer.data(), static_cast<std::size_t>(want))))
      return error.message();
    left -= static_cast<std::uintmax_t>(want);
  }
  if (!channel_.connected()) return kConsoleGone;
  if (auto error = channel_.sendJSON(proto::toUploadEnd())) return error.message();
  return "";
}

}  // namespace tavelo::agente::features::files
