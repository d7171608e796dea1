#include "agente/session/incoming_files.h"

#include <utility>

#include "base/one_owner.h"
#include "proto/binary.h"
#include "proto/files.h"

namespace tavelo::agente {

IncomingFiles::IncomingFiles(Helper& helper) {
  helper.onMessage(std::string(proto::kFileBeginType), [this](const proto::Msg& m) {
    if (auto header = proto::readFileBegin(m)) begin(header->name, header->size);
  });
  helper.onBinary(proto::BinKind::fileChunk, [this](std::string_view bytes) { chunk(bytes); });
  helper.onMessage(std::string(proto::kFileEndType), [this](const proto::Msg&) { end(); });
  helper.onMessage("conn", [this](const proto::Msg& m) {
    if (!m.B) connectionLost();
  });
}

void IncomingFiles::addDestination(std::string prefix, std::shared_ptr<FileReceiver> receiver) {
  const std::string what = "destino de arquivos \"" + prefix + "\"";
  addOwned(destinations_, std::move(prefix), receiver, what);
  receiver->removeStalePartials();
}

std::shared_ptr<FileReceiver> IncomingFiles::route(const std::string& name, std::string& rest) const {
  const std::pair<const std::string, std::shared_ptr<FileReceiver>>* best = nullptr;
  for (const auto& destination : destinations_)
    if (name.starts_with(destination.first) && (!best || destination.first.size() > best->first.size())) best = &destination;
  if (!best) return nullptr;
  rest = name.substr(best->first.size());
  return best->second;
}

void IncomingFiles::begin(const std::string& name, std::int64_t size) {
  std::string rest;
  std::shared_ptr<FileReceiver> next = route(name, rest);
  std::shared_ptr<FileReceiver> previous;
  {
    std::lock_guard lock(mu_);
    previous = std::exchange(current_, next);
  }
  if (previous && previous != next) previous->abort();
  if (next) next->begin(rest, size);
}

void IncomingFiles::chunk(std::string_view bytes) {
  std::shared_ptr<FileReceiver> current;
  {
    std::lock_guard lock(mu_);
    current = current_;
  }
  if (current) current->chunk(bytes);
}

void IncomingFiles::end() {
  std::shared_ptr<FileReceiver> current;
  {
    std::lock_guard lock(mu_);
    current = std::exchange(current_, nullptr);
  }
  if (current) current->end();
}

void IncomingFiles::connectionLost() {
  std::shared_ptr<FileReceiver> current;
  {
    std::lock_guard lock(mu_);
    current = std::exchange(current_, nullptr);
  }
  if (current) current->connectionLost();
}

}  // namespace tavelo::agente
