#include "bench/uploading_notebook.h"

#include <algorithm>

#include "proto/binary.h"
#include "proto/files.h"
#include "proto/msg.h"

namespace tavelo::bench {

namespace {
constexpr std::chrono::milliseconds kWriteLimit{8000};  // the agent's
}  // namespace

UploadingNotebook::UploadingNotebook(net::Runtime& runtime, const Target& target)
    : conn_(dialNotebook(runtime, target, 0, "entrega")) {
  if (conn_) reader_ = std::thread([this] { readAll(); });
}

UploadingNotebook::~UploadingNotebook() {
  if (conn_) conn_->close();
  if (reader_.joinable()) reader_.join();
}

void UploadingNotebook::readAll() {
  std::string payload;
  net::MessageKind kind;
  while (!conn_->read(payload, kind)) {
    if (kind != net::MessageKind::text) continue;
    const auto msg = proto::decode(payload);
    if (msg && msg->T == proto::kUploadEndType) endAnswered_ = true;
  }
}

std::error_code UploadingNotebook::upload(const std::string& name, std::string_view data) {
  if (!conn_) return std::make_error_code(std::errc::not_connected);
  const std::string begin = proto::encode(proto::toUploadBegin({name, static_cast<std::int64_t>(data.size())}));
  if (auto ec = conn_->write(begin, net::MessageKind::text, kWriteLimit)) return ec;
  std::string chunk;
  chunk.reserve(proto::kChunkSize + 1);
  for (std::size_t offset = 0; offset < data.size(); offset += proto::kChunkSize) {
    chunk.assign(1, static_cast<char>(proto::BinKind::deliveryChunk));
    chunk.append(data.substr(offset, proto::kChunkSize));
    if (auto ec = conn_->write(chunk, net::MessageKind::binary, kWriteLimit)) return ec;
  }
  return conn_->write(proto::encode(proto::toUploadEnd()), net::MessageKind::text, kWriteLimit);
}

}  // namespace tavelo::bench
