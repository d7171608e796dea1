#include "professor/features/files/deliveries.h"

#include <limits>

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

constexpr std::size_t kIdPart = 8;

void endOpen(UploadSlot& slot) {
  if (slot.open) slot.open->discard();
  slot.open.reset();
  slot.conn.reset();
  slot.done = nullptr;
  slot.announced.clear();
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

std::int64_t folderBytes(const fs::path& folder) {
  constexpr std::size_t kWalkedMax = 100000;
  std::int64_t total = 0;
  std::size_t walked = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (++walked > kWalkedMax) return std::numeric_limits<std::int64_t>::max();
    std::error_code entryError;
    if (it->is_regular_file(entryError) && !it->is_symlink(entryError)) {
      const auto size = it->file_size(entryError);
      if (!entryError) total += static_cast<std::int64_t>(size);
    }
  }
  return total;
}

std::optional<proto::UploadRefusal> roomFor(const fs::path& folder, std::int64_t size, const DeliveryLimits& limits,
                                            bool budget) {
  std::error_code ec;
  const auto space = fs::space(folder, ec);
  if (ec || static_cast<std::int64_t>(std::min<std::uintmax_t>(space.available, INT64_MAX)) - size < limits.freeReserve)
    return proto::UploadRefusal::disk;
  if (budget && folderBytes(folder) > limits.folderBudget - size) return proto::UploadRefusal::quota;
  return std::nullopt;
}

Deliveries::Deliveries(fs::path dir, const DisplayNames& names, Registry& registry, Poster post, DeliveryLimits limits)
    : dir_(std::move(dir)), names_(names), registry_(registry), post_(std::move(post)), limits_(limits) {}

void Deliveries::registerWith(AgentHub& hub) {
  hub.onText(std::string(proto::kUploadBeginType),
             [this](Agent& a, AgentState& s, const proto::Msg& m, const LinkInfo& l) { begin(a, s, m, l); },
             kUploadBeginCap);
  hub.onText(std::string(proto::kUploadEndType),
             [this](Agent& a, AgentState& s, const proto::Msg&, const LinkInfo& l) { end(a, s, l); });
  hub.onBinary(proto::BinKind::deliveryChunk,
               [this](Agent& a, std::string_view bytes, const LinkInfo&) { chunk(a, bytes); }, proto::kChunkMessageCap);
  hub.onDisconnect([](AgentState& s) { endOpen(s.slot<UploadSlot>()); });
}

bool Deliveries::admitPace(UploadSlot& slot, std::int64_t sharedBytes) {
  const auto now = std::chrono::steady_clock::now();
  if (now - slot.windowStart >= std::chrono::minutes(1)) {
    slot.windowStart = now;
    slot.begunInWindow = 0;
    slot.sharedBytesInWindow = 0;
  }
  if (slot.begunInWindow >= kUploadsPerMinute || sharedBytes > kSharedBytesPerMinute - slot.sharedBytesInWindow)
    return false;
  ++slot.begunInWindow;
  slot.sharedBytesInWindow += sharedBytes;
  return true;
}

std::string Deliveries::noteDelivery(const fs::path& file, AgentState& s) {
  DeliverySlot& delivery = s.slot<DeliverySlot>();
  delivery.name = utf8Of(file.filename());
  delivery.at = Clock::now();
  logging::logf("entrega recebida: %s", escapeForLog(utf8Of(file)).c_str());
  return "";
}

std::string Deliveries::notebookName(const Agent& agent, const LinkInfo& link) const {
  return names_.displayName(agent.id(), link.host);
}

void Deliveries::answer(const std::string& id, const proto::UploadAnswer& answer) {
  post_([&registry = registry_, id, msg = proto::toUploadAnswer(answer)] {
    if (auto agent = registry.find(id)) (void)agent->send(msg);
  });
}

void Deliveries::refuse(Agent& agent, UploadSlot& slot, const std::string& announced, proto::UploadRefusal why,
                        const LinkInfo& link) {
  answer(agent.id(), {.name = announced, .ok = false, .why = why});
  RefusalLog& log = slot.refusals;
  const auto now = std::chrono::steady_clock::now();
  if (log.lastLine != std::chrono::steady_clock::time_point{} && now - log.lastLine < std::chrono::minutes(1)) {
    ++log.unlogged;
    return;
  }
  logging::logf("entrega de %s recusada: %s (%s)%s", escapeForLog(notebookName(agent, link)).c_str(),
                escapeForLog(announced).c_str(), std::string(proto::refusalCode(why)).c_str(),
                log.unlogged ? (" e mais " + std::to_string(log.unlogged) + " no ultimo minuto").c_str() : "");
  log.lastLine = now;
  log.unlogged = 0;
}

std::optional<proto::UploadRefusal> Deliveries::prepare(Agent& agent, UploadSlot& slot, const proto::FileHeader& header,
                                                        const LinkInfo& link, fs::path& folder,
                                                        IncomingUpload::Placer& placer) {
  using proto::UploadRefusal;
  const auto shared = proto::sharedName(header.name);
  if (header.size > kUploadMaxBytes) return UploadRefusal::size;
  if (!admitPace(slot, shared ? header.size : 0)) return UploadRefusal::pace;
  const std::string name = uploadFileName(shared ? *shared : header.name);
  if (name.empty() || (shared && proto::isSkippedSharedName(name))) return UploadRefusal::name;
  if (shared) {
    if (!shared_.place) return UploadRefusal::failed;
    folder = shared_.folder;
    if (auto full = roomFor(folder, header.size, limits_, false)) return full;
    SharedUpload upload{name, agent.id(), notebookName(agent, link), header.base};
    placer = [place = shared_.place, upload](const fs::path& part, std::error_code& ec) { return place(part, upload, ec); };
    slot.done = [received = shared_.received, upload](const fs::path& file, AgentState&) { return received(file, upload); };
    return std::nullopt;
  }
  folder = dir_ / pathFromUtf8(deliveryFolderName(notebookName(agent, link), agent.id()));
  if (!isInsideFolder(dir_, folder) || ensureDir(folder)) return UploadRefusal::failed;
  if (auto full = roomFor(folder, header.size, limits_, true)) return full;
  slot.done = noteDelivery;
  return std::nullopt;
}

void Deliveries::begin(Agent& agent, AgentState& s, const proto::Msg& m, const LinkInfo& link) {
  UploadSlot& slot = s.slot<UploadSlot>();
  endOpen(slot);  // a newer upload ends an unfinished one
  auto header = proto::readUploadBegin(m);
  if (!header) return;
  fs::path folder;
  IncomingUpload::Placer placer;
  auto refused = prepare(agent, slot, *header, link, folder, placer);
  if (!refused) {
    const auto shared = proto::sharedName(header->name);
    slot.open = IncomingUpload::open(folder, uploadFileName(shared ? *shared : header->name), header->size, std::move(placer));
    if (!slot.open) refused = proto::UploadRefusal::failed;
  }
  slot.lastRefused.clear();
  if (!refused) {
    slot.conn = s.conn;
    slot.announced = header->name;
    return;
  }
  slot.done = nullptr;
  slot.lastRefused = header->name;  // its "upend" is answered the same way
  slot.lastWhy = *refused;
  refuse(agent, slot, header->name, *refused, link);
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
    UploadSlot& slot = s.slot<UploadSlot>();
    if (slot.open != upload) return;
    answer(agent.id(), {.name = slot.announced, .ok = false, .why = proto::UploadRefusal::failed});
    slot.lastRefused = slot.announced;
    slot.lastWhy = proto::UploadRefusal::failed;
    endOpen(slot);
  });
}

void Deliveries::end(Agent& agent, AgentState& s, const LinkInfo& link) {
  UploadSlot& slot = s.slot<UploadSlot>();
  if (!slot.open) {
    // Refused at its beginning (already answered) or cut short by a failed chunk: say it again.
    if (!slot.lastRefused.empty()) answer(agent.id(), {.name = slot.lastRefused, .ok = false, .why = slot.lastWhy});
    slot.lastRefused.clear();
    return;
  }
  auto upload = std::move(slot.open);
  auto done = std::move(slot.done);
  const std::string announced = std::move(slot.announced);
  endOpen(slot);
  std::string error;
  auto stored = upload->finish(error);
  if (!stored) {
    logging::logf("entrega %s descartada: %s", escapeForLog(upload->name()).c_str(), error.c_str());
    return refuse(agent, slot, announced, proto::UploadRefusal::failed, link);
  }
  const std::string version = done ? done(*stored, s) : "";
  answer(agent.id(), {.name = announced, .ok = true, .stored = utf8Of(stored->filename()), .version = version});
}

}  // namespace tavelo::professor
