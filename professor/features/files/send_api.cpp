#include "professor/features/files/send_api.h"

#include <atomic>
#include <memory>

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/url.h"
#include "base/utf8.h"
#include "professor/panel/cmd_api.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

// The spooled copy of one sent file; removed with its last transfer.
struct SpoolFile {
  explicit SpoolFile(fs::path p) : path(std::move(p)) {}
  ~SpoolFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  const fs::path path;
};

std::vector<AgentPtr> chosenNotebooks(const Registry& registry, const std::string& ids) {
  if (ids.empty() || ids == "all") return targets(registry, {}, "all");
  return targets(registry, split(ids, ','), "");
}

std::shared_ptr<const SpoolFile> spool(const fs::path& dir, std::string& body) {
  static std::atomic<std::uint64_t> next{0};
  auto file = std::make_shared<const SpoolFile>(dir / ("envio-" + std::to_string(++next) + ".tmp"));
  std::error_code ec = ensureDir(dir);
  if (!ec) ec = writeFileAtomic(file->path, body, kModePublic);
  std::string().swap(body);  // the bytes now live on disk only
  if (!ec) return file;
  logging::logf("envio: nao consegui gravar o arquivo temporario: %s", ec.message().c_str());
  return nullptr;
}

void sendTo(const AgentPtr& agent, const std::string& name, const std::shared_ptr<const SpoolFile>& file) {
  auto logFailure = [name](std::error_code ec) {
    if (ec) logging::logf("envio de %s falhou: %s", escapeForLog(name).c_str(), ec.message().c_str());
  };
  auto source = std::make_unique<DiskSource>(file->path, static_cast<std::int64_t>(kSendBodyLimit), file);
  if (auto ec = agent->sendFile(name, std::move(source), logFailure)) logFailure(ec);
}

}  // namespace

net::HttpResponse apiSend(const net::HttpRequest& request, const Registry& registry, const fs::path& spoolDir) {
  if (request.method != "POST") return net::HttpResponse::text(405, "POST");
  const std::string name = lastPathElement(sanitizeUtf8(queryParam(request.query, "name").value_or("")));
  if (name.empty() || name == "." || name == "..")
    return net::HttpResponse::text(400, "nome invalido");
  if (request.bodyTooLarge)
    return net::HttpResponse::text(413, "arquivo grande demais (limite 200 MB) ou envio interrompido");
  const auto chosen = chosenNotebooks(registry, queryParam(request.query, "ids").value_or(""));
  if (chosen.empty()) return net::HttpResponse::text(200, "0");
  auto file = spool(spoolDir, request.body);
  if (!file) return net::HttpResponse::text(500, "nao consegui guardar o arquivo para envio");
  for (const AgentPtr& agent : chosen) sendTo(agent, name, file);
  return net::HttpResponse::text(200, std::to_string(chosen.size()));
}

void clearSendSpool(const fs::path& spoolDir) {
  std::error_code ec;
  for (fs::directory_iterator it(spoolDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

}  // namespace tavelo::professor
