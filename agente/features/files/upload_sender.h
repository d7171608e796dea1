#pragma once
// Sends one file to the console as an upload ("upbegin", chunks of kind 4, "upend") and waits for
// the console's answer: a file counts as delivered only when the console says it stored it
// ("upok"); a refusal ("uperr", which may come while the chunks still go out) stops the upload
// and says why. The console binds chunks to the one upload open on the connection, so uploads from
// the outbox, the shared folder and the tray never interleave: one runs at a time. "upend" goes
// out only after exactly the announced bytes were read and sent.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "proto/files.h"
#include "proto/msg.h"

namespace tavelo::agente::features::files {

inline constexpr std::uintmax_t kUploadMaxBytes = 104857600;
// How long the console may take to store a whole file and answer.
inline constexpr std::chrono::seconds kAnswerWait{60};

struct UploadChannel {
  std::function<bool()> connected;
  std::function<std::error_code(const proto::Msg&)> sendJSON;
  std::function<std::error_code(std::string_view)> sendChunk;  // one kind 4 payload
};

struct UploadResult {
  bool ok = false;
  proto::UploadRefusal why = proto::UploadRefusal::connection;  // when not ok
  std::string error;    // when not ok: for the log
  std::string stored;   // when ok: the name the console gave it
  std::string version;  // when ok, a shared-folder file: the console's version of it
};

class UploadSender {
 public:
  explicit UploadSender(UploadChannel channel, std::chrono::milliseconds answerWait = kAnswerWait)
      : channel_(std::move(channel)), answerWait_(answerWait) {}
  // `base`: for a shared-folder file, the console's version the local copy came from.
  UploadResult send(const std::filesystem::path& file, const std::string& name, const std::string& base = "");
  // The console's "upok" or "uperr"; one for another upload than the running one is ignored.
  void answered(const proto::Msg& msg);
  // The console went away: a running upload ends now.
  void connectionLost();
  // The helper is ending: a running upload ends now and no other starts.
  void stop();

 private:
  UploadResult sendLocked(const std::filesystem::path& file, const std::string& name, const std::string& base);
  UploadResult streamLocked(std::ifstream& in, std::uintmax_t size);
  // The answer that came so far, or after waiting for it when `wait` is set.
  std::optional<UploadResult> answer(bool wait);

  const UploadChannel channel_;
  const std::chrono::milliseconds answerWait_;
  std::mutex mu_;  // one upload at a time
  std::mutex answerMu_;
  std::condition_variable answerCv_;
  std::optional<std::string> awaiting_;  // the running upload's name
  std::optional<proto::UploadAnswer> answer_;
  bool lost_ = false;
  bool stopped_ = false;
};

}  // namespace tavelo::agente::features::files
