#include "agente/features/upkeep/entry_kind.h"

namespace tavelo::agente::features::upkeep {

EntryKind entryKind(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec) return EntryKind::missing;
  switch (status.type()) {
    case std::filesystem::file_type::not_found: return EntryKind::missing;
    case std::filesystem::file_type::directory: return EntryKind::directory;
    case std::filesystem::file_type::regular: return EntryKind::regularFile;
    default: return EntryKind::other;
  }
}

}  // namespace tavelo::agente::features::upkeep
