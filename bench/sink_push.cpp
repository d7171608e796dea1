#include "bench/sink_push.h"

#include <algorithm>
#include <chrono>

#include "proto/binary.h"
#include "proto/files.h"
#include "proto/msg.h"

namespace tavelo::bench {

namespace {

constexpr std::chrono::milliseconds kFileMessageLimit{30000};  // the console's limit per file message

class Push : public std::enable_shared_from_this<Push> {
 public:
  Push(ClaimedConnection peer, const std::string& name, std::shared_ptr<const std::string> data)
      : peer_(std::move(peer)), name_(name), data_(std::move(data)) {}

  // Each message is started from the completion of the one before it.
  void writeNext() {
    if (!begun_) {
      begun_ = true;
      return write(proto::encode(proto::toFileBegin({name_, static_cast<std::int64_t>(data_->size())})),
                   net::MessageKind::text);
    }
    if (offset_ < data_->size()) {
      const std::size_t size = std::min(proto::kChunkSize, data_->size() - offset_);
      std::string chunk(1, static_cast<char>(proto::BinKind::fileChunk));
      chunk.append(*data_, offset_, size);
      offset_ += size;
      return write(std::move(chunk), net::MessageKind::binary);
    }
    if (ended_) return peer_.busy->store(false);
    ended_ = true;
    write(proto::encode(proto::toFileEnd(name_)), net::MessageKind::text);
  }

 private:
  void write(std::string message, net::MessageKind kind) {
    peer_.connection->writeAsync(std::make_shared<const std::string>(std::move(message)), kind, kFileMessageLimit,
                                 [self = shared_from_this()](std::error_code ec) {
                                   if (ec) return self->peer_.busy->store(false);
                                   self->writeNext();
                                 });
  }

  const ClaimedConnection peer_;
  const std::string name_;
  const std::shared_ptr<const std::string> data_;
  bool begun_ = false, ended_ = false;
  std::size_t offset_ = 0;
};

}  // namespace

int pushFile(SinkRelay& relay, const std::string& name, std::shared_ptr<const std::string> data) {
  const auto claimed = relay.claimIdle();
  for (const ClaimedConnection& peer : claimed) std::make_shared<Push>(peer, name, data)->writeNext();
  return static_cast<int>(claimed.size());
}

}  // namespace tavelo::bench
