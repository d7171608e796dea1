#pragma once
// Each notebook's own writer: what the console sends to one notebook is queued here and written in
// order on the I/O threads, one message at a time, so no caller ever waits on that notebook's
// socket. A notebook that stops reading costs one bounded queue; when a write fails or passes its
// limit the connection is shut down and the notebook reconnects.
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "net/ws_server.h"

namespace tavelo::professor {

// Write limits of the notebook channel.
inline constexpr std::chrono::milliseconds kSendLimit{8000};
inline constexpr std::chrono::milliseconds kFileMessageLimit{30000};
inline constexpr std::chrono::milliseconds kIfIdleLimit{3000};  // a droppable message: the next one replaces it

struct Outgoing {
  std::shared_ptr<const std::string> payload;
  net::MessageKind kind = net::MessageKind::text;
  std::chrono::milliseconds limit = kSendLimit;
};

// One file on its way to one notebook, handed to the writer a message at a time (its opening, each
// chunk, its closing). Queued messages go out between two of its messages; droppable messages
// (sendIfIdle) are dropped until it is over. next() and finished() run on the writer's turn, never under its lock.
class Transfer {
 public:
  virtual ~Transfer() = default;
  // The next message, or nothing when every message was handed out.
  virtual std::optional<Outgoing> next() = 0;
  // Runs once: with no error after the last message was written, else with why it was cut short.
  virtual void finished(std::error_code) {}
};

struct WriterLimits {
  // Commands are small; these leave room for a burst of a whole lesson's commands to a notebook that
  // is slow for a moment, while 500 stalled notebooks still cost a bounded amount of memory.
  std::size_t maxBytes = 1u << 20;
  std::size_t maxMessages = 256;
  std::size_t maxTransfers = 8;  // the one running and those waiting for it
};

class NotebookWriter : public std::enable_shared_from_this<NotebookWriter> {
 public:
  // `name` identifies the notebook in the log line of a full queue.
  NotebookWriter(std::shared_ptr<net::WsConnection> conn, std::string name, WriterLimits limits = {});

  bool serves(const std::shared_ptr<net::WsConnection>& conn) const { return conn == conn_; }

  // Queues one message; false (the notebook is not reached) when the queue is full or the writer
  // has stopped. The first refusal of a full queue is logged; the next after it has drained.
  bool send(Outgoing message);
  // As send(), without starting the write: the caller calls pump() afterwards, from any thread, so a
  // fan-out to a whole school can queue to every notebook first and leave the writes to one job.
  bool queue(Outgoing message);
  // Starts the next write unless one is in flight.
  void pump();
  // A droppable message (a live picture the next one replaces): written only when the writer is
  // idle, with nothing in flight, queued, or transferring. False when dropped.
  bool sendIfIdle(std::shared_ptr<const std::string> message, net::MessageKind kind = net::MessageKind::binary);
  // Queues a transfer behind those already queued; false (and finished is not called) when too many
  // wait or the writer has stopped.
  bool startTransfer(std::shared_ptr<Transfer> transfer);
  // Drops what is queued (transfers finish with operation_canceled); later calls are refused.
  void stop();

 private:
  // What the writer does next: write a queued message or the running transfer's next one.
  struct Turn {
    enum State { busy, idle, stopped, write } state = idle;
    std::optional<Outgoing> message;
    std::shared_ptr<Transfer> transfer;  // when no message: ask it for its next one
  };
  Turn takeTurnLocked();
  void startWrite(Outgoing message);
  void written(std::error_code ec);
  void finishTransfer(const std::shared_ptr<Transfer>& transfer);
  void stopWith(std::error_code ec);

  const std::shared_ptr<net::WsConnection> conn_;
  const std::string name_;
  const WriterLimits limits_;
  std::mutex mu_;
  std::deque<Outgoing> queue_;
  std::size_t queuedBytes_ = 0;
  std::deque<std::shared_ptr<Transfer>> transfers_;  // the front one runs
  bool writing_ = false;  // a write is in flight, or a turn is being taken
  bool stopped_ = false;
  bool fullLogged_ = false;
};

}  // namespace tavelo::professor
