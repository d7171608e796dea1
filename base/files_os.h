#pragma once
// The halves of the file helpers that differ per OS (files_posix.cpp / files_win32.cpp, chosen
// by CMake). Internal to base/.
#include <filesystem>
#include <string_view>
#include <system_error>

namespace tavelo {

// Writes `data` to the new file `tmp`, makes it durable and renames it over `path` with `mode`;
// removes `tmp` when anything fails.
std::error_code replaceThroughTemporary(const std::filesystem::path& tmp, const std::filesystem::path& path,
                                        std::string_view data, int mode);

// Writes `text` to standard error through the descriptor, not through the C library's stream: a
// write stalled on a full pipe must not hold the stream's lock that everything else, the
// runtime's own flush at exit included, would then wait for.
void writeStandardError(std::string_view text);

// Sets `path` to owner read and write only when group or others have any access; `changed` tells whether there was any. A
// missing file is left alone. Windows guards such files by their folder's access rules instead.
std::error_code restrictToOwner(const std::filesystem::path& path, bool& changed);

}  // namespace tavelo
