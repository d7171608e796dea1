#include "agente/features/files/user_folders.h"

#include "agente/platform/host.h"
#include "base/file_names.h"

namespace fs = std::filesystem;

namespace tavelo::agente::features::files {

namespace {

// The known folder when it names an existing directory, else `fallback` in the user's profile.
fs::path knownOrProfile(IHost& host, KnownFolder folder, const char* fallback) {
  std::error_code ec;
  if (auto known = host.knownFolder(folder); known && fs::is_directory(*known, ec)) return *known;
  return pathFromUtf8(host.env("USERPROFILE")) / fallback;
}

}  // namespace

fs::path downloadsFolder(IHost& host) { return knownOrProfile(host, KnownFolder::downloads, "Downloads"); }
fs::path receivedFolder(IHost& host) { return downloadsFolder(host) / kReceivedFolder; }
fs::path outboxFolder(IHost& host) { return downloadsFolder(host) / pathFromUtf8(kOutboxFolder); }
fs::path sentFolder(IHost& host) { return outboxFolder(host) / kSentFolder; }
fs::path sharedFolder(IHost& host) {
  return knownOrProfile(host, KnownFolder::desktop, "Desktop") / pathFromUtf8(kSharedFolder);
}

}  // namespace tavelo::agente::features::files
