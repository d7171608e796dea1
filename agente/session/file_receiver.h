#pragma once
// One destination of the console's files (IncomingFiles routes each file to one): begin opens a
// partial file in the folder, the chunks are appended, end moves it to a free name and reports
// the outcome through the notices. A failed write, a lost connection or a newer file ends it with
// the partial file removed, and the student is told.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tavelo::agente {

// How the student hears about it; set by the session, which owns the toast. Any may be empty.
struct ReceiveNotices {
  std::function<void(const std::string& name)> started;  // the sticky progress toast at 0 %
  std::function<void(int percent)> progressed;
  std::function<void(const std::string& name)> received;
  std::function<void(const std::string& title, const std::string& text)> failed;
  // When set, a file of the same name is replaced if this says so; otherwise (and when unset) the
  // new file takes the next free "name (n)".
  std::function<bool(const std::filesystem::path& existing)> mayReplace;
  // With mayReplace: a file it refuses to replace is dropped instead of taking a free name (the
  // shared folder, where the local copy goes to the console first and the file comes again).
  bool dropWhenNotReplaced = false;
};

// Partial files carry this prefix and the ".part" suffix, so those a crash left behind can be
// told from the student's own files.
inline constexpr std::string_view kPartPrefix = ".recebendo-";
inline constexpr std::string_view kPartSuffix = ".part";
inline constexpr int kProgressStep = 3;  // percentage points between two moves of the bar

class FileReceiver {
 public:
  FileReceiver(std::filesystem::path folder, ReceiveNotices notices);

  // Removes the partial files an earlier run left behind.
  void removeStalePartials();
  // `total` 0 when not announced. An unfinished earlier file is given up first.
  void begin(const std::string& name, std::int64_t total);
  void chunk(std::string_view bytes);
  // The path the file was stored under, or nothing when no file was open or the move failed.
  std::optional<std::filesystem::path> end();
  // The console went away: an open file is given up.
  void connectionLost();
  // A newer file for another destination came: an open file is given up.
  void abort();

 private:
  struct Open {
    std::ofstream out;
    std::filesystem::path part;
    std::string name;  // the cleaned final name
    std::int64_t total = 0;
    std::int64_t received = 0;
    int lastPercent = 0;
  };
  std::optional<std::filesystem::path> place(const std::filesystem::path& part, const std::string& name,
                                            std::error_code& ec);
  // Closes and deletes the open partial file; false when none was open.
  bool dropLocked();
  void interrupted();

  const std::filesystem::path folder_;
  const ReceiveNotices notices_;
  std::mutex mu_;
  std::optional<Open> open_;
};

}  // namespace tavelo::agente
