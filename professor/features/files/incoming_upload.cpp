#include "professor/features/files/incoming_upload.h"

#include <atomic>

#include "base/file_names.h"
#include "base/log.h"
#include "base/utf8.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

constexpr std::string_view kPartSuffix = ".part";

bool isUploadPart(const fs::path& path) {
  const std::string name = utf8Of(path.filename());
  return name.starts_with(kUploadPartPrefix) && name.ends_with(kPartSuffix);
}

// Unique within this run; stale ones from an earlier run are removed at start.
fs::path partPath(const fs::path& folder) {
  static std::atomic<std::uint64_t> next{0};
  return folder / (std::string(kUploadPartPrefix) + std::to_string(++next) + std::string(kPartSuffix));
}

}  // namespace

IncomingUpload::IncomingUpload(fs::path folder, std::string name, std::int64_t size, fs::path part, Placer placer)
    : folder_(std::move(folder)), name_(std::move(name)), size_(size), part_(std::move(part)), placer_(std::move(placer)) {}

std::shared_ptr<IncomingUpload> IncomingUpload::open(fs::path folder, std::string name, std::int64_t size,
                                                     Placer placer) {
  fs::path part = partPath(folder);
  auto upload =
      std::make_shared<IncomingUpload>(std::move(folder), std::move(name), size, std::move(part), std::move(placer));
  upload->out_.open(upload->part_, std::ios::binary | std::ios::trunc);
  if (!upload->out_) {
    upload->ended_ = true;
    return nullptr;
  }
  return upload;
}

IncomingUpload::~IncomingUpload() { discard(); }

void IncomingUpload::discardLocked() {
  if (ended_) return;
  ended_ = true;
  out_.close();
  std::error_code ignored;
  fs::remove(part_, ignored);
}

void IncomingUpload::discard() {
  std::lock_guard lock(mu_);
  discardLocked();
}

bool IncomingUpload::append(std::string_view bytes) {
  std::lock_guard lock(mu_);
  if (ended_) return false;
  if (static_cast<std::int64_t>(bytes.size()) > size_ - received_) {
    discardLocked();
    return false;
  }
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) {
    discardLocked();
    return false;
  }
  received_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

std::optional<fs::path> IncomingUpload::finish(std::string& error) {
  std::lock_guard lock(mu_);
  if (ended_) {
    error = "envio interrompido";
    return std::nullopt;
  }
  if (received_ != size_) {
    error = "recebidos " + std::to_string(received_) + " de " + std::to_string(size_) + " bytes";
    discardLocked();
    return std::nullopt;
  }
  out_.close();
  std::error_code ec;
  std::optional<fs::path> stored;
  if (out_.fail())
    ec = std::make_error_code(std::errc::io_error);
  else if (placer_)
    stored = placer_(part_, ec);
  else
    stored = moveToFreeName(part_, folder_, name_, ec);
  if (!stored) {
    error = ec.message();
    discardLocked();
    return std::nullopt;
  }
  ended_ = true;
  return stored;
}

void removeStaleUploads(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it.depth() > 1) continue;
    std::error_code ignored;
    if (isUploadPart(it->path()) && it->is_regular_file(ignored)) {
      fs::remove(it->path(), ignored);
      logging::logf("envio incompleto removido: %s", escapeForLog(utf8Of(it->path())).c_str());
    }
  }
}

}  // namespace tavelo::professor
