#pragma once
// One file a notebook is uploading: written to a temporary file of its own in the destination
// folder and moved in under a free name only when exactly the announced number of bytes came.
// Anything else (too many bytes, a failed write, a short or abandoned upload) removes it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::professor {

// Temporary upload files carry this prefix and end in ".part": never listed, and those a crash
// left behind are removed at start.
inline constexpr std::string_view kUploadPartPrefix = ".recebendo-";

class IncomingUpload {
 public:
  // Moves the finished temporary file to where it belongs and returns that path, decided when the
  // file is whole (against the folder as it is then). Unset: a delivery, which never replaces a
  // file but takes the next free "name (n)".
  using Placer = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& part, std::error_code&)>;

  // Nothing when the temporary file cannot be created.
  static std::shared_ptr<IncomingUpload> open(std::filesystem::path folder, std::string name, std::int64_t size,
                                              Placer placer = {});
  ~IncomingUpload();

  // False once the upload failed (more bytes than announced, or the write failed): the temporary
  // file is gone and later calls do nothing.
  bool append(std::string_view bytes);
  // The path the file took, or nothing (the temporary file then removed) when it was incomplete,
  // failed or could not be moved; `error` says why.
  std::optional<std::filesystem::path> finish(std::string& error);
  // Ends it without a file.
  void discard();

  const std::string& name() const { return name_; }

  IncomingUpload(std::filesystem::path folder, std::string name, std::int64_t size, std::filesystem::path part,
                 Placer placer);

 private:
  void discardLocked();

  const std::filesystem::path folder_;
  const std::string name_;
  const std::int64_t size_;
  const std::filesystem::path part_;
  const Placer placer_;
  std::mutex mu_;
  std::ofstream out_;
  std::int64_t received_ = 0;
  bool ended_ = false;
};

// Removes the temporary files a crash left behind directly in `folder` and one level below it.
void removeStaleUploads(const std::filesystem::path& folder);

}  // namespace tavelo::professor
