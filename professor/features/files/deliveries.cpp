#include "professor/features/files/deliveries.h"

#include "base/file_names.h"
#include "base/files.h"
#include "base/log.h"
#include "base/utf8.h"
#include "professor/features/files/files.h"
#include "proto/binary.h"
#include "proto/files.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

namespace {

constexpr std::size_t kChunkCap = proto::kChunkSize + 1;
constexpr std::size_t kIdPart = 8;

void endOpen(UploadSlot& slot) {
  if (slot.open) slot.open->discard();
  slot.open.reset();
  slot.conn.reset();
  slot.done = nullptr;
}

}  // namespace

std::string deliveryFolderName(std::string_view name, std::string_view id) {
  std::string folder = safeFileName(fileNamePart(cutUtf8(name, kFolderNameCap)), "");
  if (folder.empty()) folder = "nb-" + fileNamePart(id.substr(0, kIdPart));
  return folder;
}

std::string uploadFileName(std::string_view announced) {
  const std::string last = lastPathElement(announced);
  if (last.empty() || last == "." || last == "..") return "";
  return safeFileName(cutUtf8(sanitizeUtf8(last), kUploadNameCap));
}

Deliveries::Deliveries(fs::path dir, const DisplayNames& names) : dir_(std::move(dir)), names_(names) {}

void Deliveries::registerWith(AgentHub& hub) {
  hub.onText(std::string(proto::kUploadBeginType),
             [this](Agent& a, AgentState& s, const proto::Msg& m, const LinkInfo& l) { begin(a, s, m, l); },
             kUploadBeginCap);
  hub.onText(std::string(proto::kUploadEndType),
             [this](Agent& a, AgentState& s, const proto::Msg&, const LinkInfo&) { end(a, s); });
  hub.onBinary(static_cast<std::uint8_t>(proto::BinKind::deliveryChunk),
               [this](Agent& a, std::string_view bytes, const LinkInfo&) { chunk(a, bytes); }, kChunkCap);
  hub.onDisconnect([](AgentState& s) { endOpen(s.slot<UploadSlot>()); });
}

bool Deliveries::admitPace(UploadSlot& slot) {
  const auto now = std::chrono::steady_clock::now();
  if (now - slot.windowStart >= std::chrono::minutes(1)) {
    slot.windowStart = now;
    slot.begunInWindow = 0;
  }
  return ++slot.begunInWindow <= kUploadsPerMinute;
}

void Deliveries::noteDelivery(const fs::path& file, AgentState& s) {
  DeliverySlot& delivery = s.slot<DeliverySlot>();
  delivery.name = utf8Of(file.filename());
  delivery.at = Clock::now();
  logging::logf("entrega recebida: %s", escapeForLog(utf8Of(file)).c_str());
}

void Deliveries::begin(Agent& agent, AgentState& s, const proto::Msg& m, const LinkInfo& link) {
  UploadSlot& slot = s.slot<UploadSlot>();
  endOpen(slot);  // a newer upload ends an unfinished one
  auto header = proto::readUploadBegin(m);
  if (!header || header->size > kUploadMaxBytes || !admitPace(slot)) return;
  const auto shared = proto::sharedName(header->name);
  const std::string name = uploadFileName(shared ? *shared : header->name);
  if (name.empty()) return;
  fs::path folder;
  if (shared) {
    auto sharedFolder = shared_.folderFor ? shared_.folderFor(name) : std::nullopt;
    if (!sharedFolder) return;
    folder = *sharedFolder;
    slot.done = [received = shared_.received, id = agent.id()](const fs::path& file, AgentState&) { received(file, id); };
  } else {
    folder = dir_ / pathFromUtf8(deliveryFolderName(names_.displayName(agent.id(), link.host), agent.id()));
    if (!isInsideFolder(dir_, folder) || ensureDir(folder)) return;
    slot.done = noteDelivery;
  }
  const auto placement = shared ? IncomingUpload::Placement::replace : IncomingUpload::Placement::freeName;
  slot.open = IncomingUpload::open(folder, name, header->size, placement);
  slot.conn = slot.open ? s.conn : nullptr;
  if (!slot.open) logging::logf("entrega de %s: nao consegui criar o arquivo", escapeForLog(link.host).c_str());
}

void Deliveries::chunk(Agent& agent, std::string_view bytes) {
  auto upload = agent.with([](AgentState& s) -> std::shared_ptr<IncomingUpload> {
    UploadSlot& slot = s.slot<UploadSlot>();
    if (slot.open && slot.conn != s.conn) endOpen(slot);  // it belonged to a connection that is gone
    return slot.open;
  });
  if (!upload || upload->append(bytes)) return;
  logging::logf("entrega %s descartada: mais bytes que o anunciado ou erro de gravacao", escapeForLog(upload->name()).c_str());
  agent.with([&](AgentState& s) {
    if (s.slot<UploadSlot>().open == upload) endOpen(s.slot<UploadSlot>());
  });
}

void Deliveries::end(Agent&, AgentState& s) {
  UploadSlot& slot = s.slot<UploadSlot>();
  if (!slot.open) return;
  auto upload = std::move(slot.open);
  auto done = std::move(slot.done);
  endOpen(slot);
  std::string error;
  auto stored = upload->finish(error);
  if (!stored) {
    logging::logf("entrega %s descartada: %s", escapeForLog(upload->name()).c_str(), error.c_str());
    return;
  }
  if (done) done(*stored, s);
}

}  // namespace tavelo::professor
