#include "professor/link/notebook_writer.h"

#include <utility>
#include <vector>

#include "base/log.h"

namespace tavelo::professor {

NotebookWriter::NotebookWriter(std::shared_ptr<net::WsConnection> conn, std::string name, WriterLimits limits)
    : conn_(std::move(conn)), name_(std::move(name)), limits_(limits) {}

bool NotebookWriter::send(Outgoing message) {
  if (!queue(std::move(message))) return false;
  pump();
  return true;
}

bool NotebookWriter::queue(Outgoing message) {
  bool queued = false;
  bool logFull = false;
  {
    std::lock_guard lk(mu_);
    if (stopped_) return false;
    const std::size_t size = message.payload->size();
    // One message larger than the byte budget still goes when it is alone.
    if (queue_.size() < limits_.maxMessages && (queue_.empty() || queuedBytes_ + size <= limits_.maxBytes)) {
      queuedBytes_ += size;
      queue_.push_back(std::move(message));
      queued = true;
    } else {
      logFull = !std::exchange(fullLogged_, true);
    }
  }
  if (logFull) logging::logf("fila de envio cheia: %s nao recebe mensagens ate a fila andar", name_.c_str());
  return queued;
}

bool NotebookWriter::sendIfIdle(std::shared_ptr<const std::string> message, net::MessageKind kind) {
  {
    std::lock_guard lk(mu_);
    if (stopped_ || writing_ || !queue_.empty() || !transfers_.empty()) return false;
    writing_ = true;
  }
  startWrite(Outgoing{std::move(message), kind, kIfIdleLimit});
  return true;
}

bool NotebookWriter::startTransfer(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lk(mu_);
    if (stopped_ || transfers_.size() >= limits_.maxTransfers) return false;
    transfers_.push_back(std::move(transfer));
  }
  pump();
  return true;
}

void NotebookWriter::stop() {
  {
    std::lock_guard lk(mu_);
    stopped_ = true;
    queue_.clear();
    queuedBytes_ = 0;
    if (writing_) return;  // the write in flight ends it (the connection is going away)
  }
  stopWith(std::make_error_code(std::errc::operation_canceled));
}

// Commands first: they overtake a transfer between two of its messages.
NotebookWriter::Turn NotebookWriter::takeTurnLocked() {
  if (writing_) return {Turn::busy};
  if (stopped_) return {Turn::stopped};
  if (!queue_.empty()) {
    writing_ = true;
    Turn turn{Turn::write, std::move(queue_.front()), nullptr};
    queue_.pop_front();
    queuedBytes_ -= turn.message->payload->size();
    if (queue_.empty()) fullLogged_ = false;
    return turn;
  }
  if (!transfers_.empty()) {
    writing_ = true;
    return {Turn::write, std::nullopt, transfers_.front()};
  }
  return {Turn::idle};
}

// Starts the next write unless one is in flight. Loops only past transfers that have ended.
void NotebookWriter::pump() {
  for (;;) {
    Turn turn;
    {
      std::lock_guard lk(mu_);
      turn = takeTurnLocked();
    }
    if (turn.state == Turn::stopped) stopWith(std::make_error_code(std::errc::operation_canceled));
    if (turn.state != Turn::write) return;
    if (turn.message) return startWrite(std::move(*turn.message));
    if (auto next = turn.transfer->next()) return startWrite(std::move(*next));
    finishTransfer(turn.transfer);
  }
}

void NotebookWriter::startWrite(Outgoing message) {
  conn_->writeAsync(std::move(message.payload), message.kind, message.limit,
                    [self = shared_from_this()](std::error_code ec) { self->written(ec); });
}

void NotebookWriter::written(std::error_code ec) {
  {
    std::lock_guard lk(mu_);
    writing_ = false;
    if (!ec && stopped_) ec = std::make_error_code(std::errc::operation_canceled);
  }
  if (ec) return stopWith(ec);
  pump();
}

void NotebookWriter::finishTransfer(const std::shared_ptr<Transfer>& transfer) {
  bool mine = false;
  {
    std::lock_guard lk(mu_);
    writing_ = false;
    mine = !transfers_.empty() && transfers_.front() == transfer;
    if (mine) transfers_.pop_front();
  }
  if (mine) transfer->finished({});
}

void NotebookWriter::stopWith(std::error_code ec) {
  std::deque<std::shared_ptr<Transfer>> cut;
  {
    std::lock_guard lk(mu_);
    stopped_ = true;
    queue_.clear();
    queuedBytes_ = 0;
    cut.swap(transfers_);
  }
  for (const auto& transfer : cut) transfer->finished(ec);
}

}  // namespace tavelo::professor
