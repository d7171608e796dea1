#include "professor/link/notebook_writer.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

using namespace tavelo;
using namespace tavelo::professor;
using tavelo::net::MessageKind;

namespace {

// A connection whose writes stay in flight until the test completes them, one at a time.
class SteppedConnection : public net::WsConnection {
 public:
  const std::string& remoteIp() const override { return ip_; }
  std::error_code write(std::string_view, MessageKind, std::chrono::milliseconds) override {
    return std::make_error_code(std::errc::operation_not_supported);
  }
  void writeAsync(std::shared_ptr<const std::string> payload, MessageKind, std::chrono::milliseconds limit,
                  std::function<void(std::error_code)> done) override {
    inFlight_.push_back({*payload, limit, std::move(done)});
  }
  // As on a real connection, closing ends the writes in flight with an error.
  void close() override {
    while (!inFlight_.empty()) complete(std::make_error_code(std::errc::operation_canceled));
  }

  // What is being written now ("" when nothing is).
  std::string current() const { return inFlight_.empty() ? "" : inFlight_.front().payload; }
  std::chrono::milliseconds currentLimit() const { return inFlight_.front().limit; }
  std::size_t inFlight() const { return inFlight_.size(); }
  // Completes the write in flight and returns what it wrote.
  std::string complete(std::error_code ec = {}) {
    Pending p = std::move(inFlight_.front());
    inFlight_.pop_front();
    p.done(ec);
    return p.payload;
  }

 private:
  struct Pending {
    std::string payload;
    std::chrono::milliseconds limit;
    std::function<void(std::error_code)> done;
  };
  std::string ip_ = "10.0.0.9";
  std::deque<Pending> inFlight_;
};

// A transfer of labelled messages that records how it ended.
class ListTransfer : public Transfer {
 public:
  explicit ListTransfer(std::vector<std::string> parts) : parts_(std::move(parts)) {}
  std::optional<Outgoing> next() override {
    if (next_ == parts_.size()) return std::nullopt;
    return Outgoing{std::make_shared<const std::string>(parts_[next_++]), MessageKind::binary, kFileMessageLimit};
  }
  void finished(std::error_code ec) override {
    ++finishes;
    result = ec;
  }
  int finishes = 0;
  std::error_code result;

 private:
  std::vector<std::string> parts_;
  std::size_t next_ = 0;
};

Outgoing text(std::string s) { return Outgoing{std::make_shared<const std::string>(std::move(s))}; }
std::shared_ptr<const std::string> frame() { return std::make_shared<const std::string>("\x05" "frame"); }

struct Fixture {
  explicit Fixture(WriterLimits limits = {}) : writer(std::make_shared<NotebookWriter>(conn, "NB-1", limits)) {}
  // A write left in flight holds the writer through its completion; the connection going away
  // releases it, as it does in the console.
  ~Fixture() { conn->close(); }
  std::shared_ptr<SteppedConnection> conn = std::make_shared<SteppedConnection>();
  std::shared_ptr<NotebookWriter> writer;
};

TEST(NotebookWriter, CommandsOvertakeATransferBetweenItsMessagesAndTransfersRunOneAtATime) {
  Fixture f;
  auto first = std::make_shared<ListTransfer>(std::vector<std::string>{"1.begin", "1.chunk", "1.chunk2", "1.end"});
  auto second = std::make_shared<ListTransfer>(std::vector<std::string>{"2.begin", "2.end"});
  ASSERT_TRUE(f.writer->startTransfer(first));
  ASSERT_TRUE(f.writer->startTransfer(second));
  EXPECT_EQ(f.conn->current(), "1.begin");
  EXPECT_EQ(f.conn->currentLimit(), kFileMessageLimit);
  ASSERT_TRUE(f.writer->send(text("a")));
  ASSERT_TRUE(f.writer->send(text("b")));
  EXPECT_FALSE(f.writer->sendIfIdle(frame())) << "share frames give way to a transfer";

  std::vector<std::string> order;
  order.push_back(f.conn->complete());
  order.push_back(f.conn->complete());
  order.push_back(f.conn->complete());
  ASSERT_TRUE(f.writer->send(text("c")));  // arrives while a chunk is on its way
  while (f.conn->inFlight() > 0 && order.size() < 20) order.push_back(f.conn->complete());
  EXPECT_EQ(order, (std::vector<std::string>{"1.begin", "a", "b", "1.chunk", "c", "1.chunk2", "1.end", "2.begin", "2.end"}));
  EXPECT_EQ(first->finishes, 1);
  EXPECT_FALSE(first->result);
  EXPECT_EQ(second->finishes, 1);
  EXPECT_FALSE(second->result);

  EXPECT_TRUE(f.writer->sendIfIdle(frame())) << "an idle writer takes a frame";
  EXPECT_EQ(f.conn->currentLimit(), kIfIdleLimit);
  EXPECT_FALSE(f.writer->sendIfIdle(frame())) << "and drops the next while it is written";
  EXPECT_TRUE(f.writer->send(text("d"))) << "commands queue behind a frame";
}

TEST(NotebookWriter, TheQueueIsBoundedInCountAndBytes) {
  struct Case {
    const char* name;
    WriterLimits limits;
    std::size_t messageSize;
    std::size_t accepted;  // the one in flight plus those queued
  };
  const Case cases[] = {
      {"count", {1u << 20, 3, 8}, 10, 1 + 3},
      {"bytes", {100, 256, 8}, 30, 1 + 3},
      {"one message over the budget goes alone", {100, 256, 8}, 150, 1 + 1},
  };
  for (const Case& c : cases) {
    Fixture f(c.limits);
    std::size_t accepted = 0;
    for (int i = 0; i < 10; ++i) accepted += f.writer->send(text(std::string(c.messageSize, 'x'))) ? 1 : 0;
    EXPECT_EQ(accepted, c.accepted) << c.name;
    f.conn->complete();
    f.conn->complete();
    EXPECT_TRUE(f.writer->send(text("y"))) << c.name << ": room again once the queue moves";
  }
}

TEST(NotebookWriter, AFailedWriteStopsEverythingQueued) {
  Fixture f;
  auto running = std::make_shared<ListTransfer>(std::vector<std::string>{"begin", "chunk", "end"});
  auto waiting = std::make_shared<ListTransfer>(std::vector<std::string>{"begin", "end"});
  f.writer->startTransfer(running);
  f.writer->startTransfer(waiting);
  f.writer->send(text("a"));
  f.conn->complete(std::make_error_code(std::errc::timed_out));
  EXPECT_EQ(f.conn->inFlight(), 0u) << "nothing more is written to a connection that failed";
  EXPECT_EQ(running->finishes, 1);
  EXPECT_EQ(running->result, std::errc::timed_out);
  EXPECT_EQ(waiting->result, std::errc::timed_out);
  EXPECT_FALSE(f.writer->send(text("b")));
  EXPECT_FALSE(f.writer->startTransfer(std::make_shared<ListTransfer>(std::vector<std::string>{"x"})));
  EXPECT_FALSE(f.writer->sendIfIdle(frame()));
}

TEST(NotebookWriter, StopDropsTheQueueAndCancelsTransfersOnceTheWriteInFlightEnds) {
  Fixture f;
  auto transfer = std::make_shared<ListTransfer>(std::vector<std::string>{"begin", "end"});
  f.writer->send(text("a"));
  f.writer->send(text("b"));
  f.writer->startTransfer(transfer);
  f.writer->stop();
  EXPECT_EQ(transfer->finishes, 0) << "not while its connection may still be written";
  EXPECT_EQ(f.conn->complete(), "a");
  EXPECT_EQ(f.conn->inFlight(), 0u);
  EXPECT_EQ(transfer->finishes, 1);
  EXPECT_EQ(transfer->result, std::errc::operation_canceled);
  EXPECT_FALSE(f.writer->send(text("c")));
}

}  // namespace
