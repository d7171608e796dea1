#include "professor/features/shared_folder/hub_files.h"

#include <chrono>

#include "base/file_names.h"
#include "base/json.h"
#include "base/strings.h"

namespace fs = std::filesystem;

namespace tavelo::professor {

std::string HubFile::signature() const { return std::to_string(size) + "|" + std::to_string(modNanos); }

std::optional<HubFile> sharedFileState(const fs::path& file) {
  std::error_code ec;
  const auto status = fs::symlink_status(file, ec);
  if (ec || !fs::is_regular_file(status)) return std::nullopt;
  const auto size = fs::file_size(file, ec);
  const auto written = fs::last_write_time(file, ec);
  if (ec || size == 0 || size > static_cast<std::uintmax_t>(kSharedFileMax)) return std::nullopt;
  const auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
  return HubFile{static_cast<std::int64_t>(size), std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()};
}

std::map<std::string, HubFile> scanSharedFolder(const fs::path& folder) {
  std::map<std::string, HubFile> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = utf8Of(it->path().filename());
    if (isSkippedSharedName(name)) continue;
    if (auto state = sharedFileState(it->path())) files.emplace(name, *state);
  }
  return files;
}

namespace {

template <class Value>
std::string objectText(const std::map<std::string, HubFile>& files, Value value) {
  std::string out = "{";
  for (const auto& [name, file] : files) {
    if (out.size() > 1) out += ',';
    json::appendQuoted(out, name);
    out += ':';
    value(out, file);
  }
  return out + '}';
}

}  // namespace

std::string shareListText(const std::map<std::string, HubFile>& files) {
  return objectText(files, [](std::string& out, const HubFile& file) { out += std::to_string(file.size); });
}

std::string shareVersionsText(const std::map<std::string, HubFile>& files) {
  return objectText(files, [](std::string& out, const HubFile& file) { json::appendQuoted(out, file.signature()); });
}

}  // namespace tavelo::professor
