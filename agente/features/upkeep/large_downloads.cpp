#include "agente/features/upkeep/large_downloads.h"

#include <array>
#include <set>
#include <string_view>

#include "agente/features/upkeep/entry_kind.h"
#include "agente/platform/host.h"
#include "base/file_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace tavelo::agente::features::upkeep {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 3> kExemptFolders{"recebidos", "enviar ao professor", "pasta compartilhada"};
constexpr std::array<std::string_view, 4> kProfileFolders{"Downloads", "Desktop", "Documents", "Videos"};
constexpr std::array<std::string_view, 2> kCloudFolders{"Downloads", "Desktop"};
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxEntries = 200000;  // a pass over one profile stops there

std::string lowerName(const fs::path& path) { return toLower(utf8Of(path.filename())); }

bool exempt(const fs::path& folder) {
  const std::string name = lowerName(folder);
  for (auto e : kExemptFolders)
    if (name == e) return true;
  return false;
}

std::vector<fs::path> plainSubfolders(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (entryKind(it->path()) == EntryKind::directory) out.push_back(it->path());
  return out;
}

// The folders the sweep walks in one profile, the cloud-synced ones ("OneDrive*") included.
std::vector<fs::path> sweptFolders(const fs::path& profile) {
  std::vector<fs::path> out;
  for (auto name : kProfileFolders) out.push_back(profile / name);
  for (const fs::path& sub : plainSubfolders(profile))
    if (lowerName(sub).starts_with("onedrive"))
      for (auto name : kCloudFolders) out.push_back(sub / name);
  return out;
}

class ProfileSweep {
 public:
  ProfileSweep(IHost& host, fs::path profile, std::uintmax_t limit, std::vector<DeletedDownload>& deleted)
      : host_(host), profile_(std::move(profile)), limit_(limit), deleted_(deleted) {
    std::error_code ec;
    resolvedProfile_ = fs::canonical(profile_, ec);
  }

  void run() {
    if (resolvedProfile_.empty()) return;
    for (const fs::path& folder : sweptFolders(profile_))
      if (entryKind(folder) == EntryKind::directory && !exempt(folder)) walk(folder, 0);
  }

 private:
  void walk(const fs::path& folder, int depth) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end && ++entries_ <= kMaxEntries; it.increment(ec)) {
      const fs::path& entry = it->path();
      switch (entryKind(entry)) {
        case EntryKind::directory:
          if (depth < kMaxDepth && !exempt(entry)) walk(entry, depth + 1);
          break;
        case EntryKind::regularFile: consider(entry); break;
        default: break;  // links, junctions and devices are never followed nor deleted
      }
    }
  }

  std::uintmax_t sizeOf(const fs::path& file) {
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(file, ec);
    return ec ? 0 : bytes;
  }

  // Right before deleting, the file must still be a regular file whose resolved path lies in the
  // profile: a folder on the way swapped for a link since the walk makes it resolve elsewhere.
  bool stillInside(const fs::path& file) {
    std::error_code ec;
    const fs::path resolved = fs::canonical(file, ec);
    return !ec && entryKind(file) == EntryKind::regularFile && isInsideFolder(resolvedProfile_, resolved);
  }

  void consider(const fs::path& file) {
    const std::uintmax_t bytes = sizeOf(file);
    if (bytes <= limit_ || !stillInside(file)) return;
    if (!host_.deleteFile(file).empty()) return;
    logging::logf("download grande apagado (%llu MB): %s", static_cast<unsigned long long>(bytes / 1048576), escapeForLog(utf8Of(file.filename())).c_str());
    deleted_.push_back({file, bytes});
  }

  IHost& host_;
  const fs::path profile_;
  fs::path resolvedProfile_;
  const std::uintmax_t limit_;
  std::vector<DeletedDownload>& deleted_;
  std::size_t entries_ = 0;
};

}  // namespace

std::vector<DeletedDownload> sweepLargeDownloads(IHost& host, const fs::path& profilesRoot, std::uintmax_t limit) {
  std::vector<DeletedDownload> deleted;
  for (const fs::path& profile : plainSubfolders(profilesRoot)) ProfileSweep(host, profile, limit, deleted).run();
  return deleted;
}

}  // namespace tavelo::agente::features::upkeep
