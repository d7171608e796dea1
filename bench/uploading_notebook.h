#pragma once
// A notebook delivering one file as the agent does: "upbegin" with the name and size, the data in
// chunks of kind 4 from one reused buffer, "upend". It reads everything it is sent, and notes
// when "upend" comes back (the sink answers it so; the console does not).
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "bench/sim_notebook.h"
#include "net/runtime.h"

namespace tavelo::bench {

class UploadingNotebook {
 public:
  UploadingNotebook(net::Runtime& runtime, const Target& target);
  ~UploadingNotebook();  // closes the connection
  UploadingNotebook(const UploadingNotebook&) = delete;
  UploadingNotebook& operator=(const UploadingNotebook&) = delete;

  bool connected() const { return conn_ != nullptr; }
  // Sends the whole delivery; the first write that failed.
  std::error_code upload(const std::string& name, std::string_view data);
  bool endAnswered() const { return endAnswered_; }

 private:
  void readAll();

  std::shared_ptr<net::WsClientConnection> conn_;
  std::thread reader_;
  std::atomic<bool> endAnswered_{false};
};

}  // namespace tavelo::bench
