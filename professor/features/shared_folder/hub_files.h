#pragma once
// The files of the class's shared folder on the console: only loose files take part, from 1 byte
// to 100 MiB, and never the names proto::isSkippedSharedName leaves out.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "proto/files.h"

namespace tavelo::professor {

using proto::isSkippedSharedName;
using proto::kSharedFileMax;

struct HubFile {
  std::int64_t size = 0;
  std::int64_t modNanos = 0;

  // "size|nanoseconds": tells a changed file from the one last sent or received.
  std::string signature() const;
};

// The folder's taking-part files by name; unreadable entries are left out.
std::map<std::string, HubFile> scanSharedFolder(const std::filesystem::path& folder);
// The "sharelist" text: a JSON object from name to size, names in order.
std::string shareListText(const std::map<std::string, HubFile>& files);
// The versions that go with it: a JSON object from name to signature.
std::string shareVersionsText(const std::map<std::string, HubFile>& files);
// The file's state, or nothing when it does not take part.
std::optional<HubFile> sharedFileState(const std::filesystem::path& file);

}  // namespace tavelo::professor
