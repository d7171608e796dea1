#pragma once
// The large-download sweep: files over the limit in the profiles' download, desktop, document
// and video folders are deleted, never in the received, outbox or shared folders. It runs as the
// system account in folders students control, so it never follows a link or junction, deletes
// only regular files, and checks each file is still inside its profile right before deleting.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "agente/platform/host.h"


namespace tavelo::agente::features::upkeep {

inline constexpr std::uintmax_t kLargeDownloadBytes = 104857600;  // 100 MiB; larger files go

struct DeletedDownload {
  std::filesystem::path file;
  std::uintmax_t bytes = 0;
};

// One pass over every profile folder under `profilesRoot` (each sub-folder a profile); each
// deletion goes through the host and is logged. Errors while walking are skipped.
std::vector<DeletedDownload> sweepLargeDownloads(IHost& host, const std::filesystem::path& profilesRoot,
                                                 std::uintmax_t limit = kLargeDownloadBytes);

}  // namespace tavelo::agente::features::upkeep
