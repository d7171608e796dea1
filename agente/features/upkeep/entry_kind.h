#pragma once
// What a directory entry is in itself, never what a link or reparse point in it leads to: the
// large-download sweep runs as the system account in folders students control.
#include <filesystem>

namespace tavelo::agente::features::upkeep {

enum class EntryKind { missing, directory, regularFile, other };  // other: links, junctions, devices

EntryKind entryKind(const std::filesystem::path& path);

}  // namespace tavelo::agente::features::upkeep
