#pragma once
// The I/O threads and the worker pool every network object runs on. Callers outside net/ see
// only this narrow face; Asio stays inside net/.
#include <chrono>
#include <functional>
#include <memory>

namespace tavelo::net {

class Runtime {
 public:
  // ioThreads run the sockets (coroutines, never blocking); workers run blocking work that was
  // started by a message or a request (panel handlers, sends, disk).
  Runtime(int ioThreads, int workers);
  // Stops everything and joins all threads: the I/O threads first (pending handlers never run),
  // then the workers (running work finishes, queued work is dropped). Destroy servers and release
  // connections before the Runtime.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs fn on a worker thread.
  void post(std::function<void()> fn);
  // Runs fn on a worker thread once delay has passed (unless the runtime stops first).
  void runAfter(std::chrono::milliseconds delay, std::function<void()> fn);
  // True on one of this runtime's I/O threads (blocking calls must never run there).
  bool onIoThread() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavelo::net
