// The runtime's status calls follow reparse points on Windows; the attributes do not.
#include <windows.h>

#include "agente/features/upkeep/entry_kind.h"

namespace tavelo::agente::features::upkeep {

EntryKind entryKind(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::missing;
  if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) return EntryKind::other;
  return attributes & FILE_ATTRIBUTE_DIRECTORY ? EntryKind::directory : EntryKind::regularFile;
}

}  // namespace tavelo::agente::features::upkeep
