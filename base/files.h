#pragma once
// File helpers for the small stores: atomic whole-file writes with modes, tolerant reads.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelo {

constexpr int kModeSecret = 0600;  // tokens, keys, password hashes, the notebook configuration
constexpr int kModePublic = 0644;
constexpr int kModeDir = 0755;

// Writes a temporary file beside `path`, flushes it to disk, renames it over `path` and leaves
// it with `mode`. A crash never leaves a torn file behind, and a secret is never readable by
// others, not even for a moment.
std::error_code writeFileAtomic(const std::filesystem::path& path, std::string_view data, int mode);

// The whole file, or nothing when it cannot be read. maxBytes guards against huge files.
std::optional<std::string> readFile(const std::filesystem::path& path,
                                    std::size_t maxBytes = 64u << 20);

// fopen that creates a missing file with `mode`.
std::FILE* openWithMode(const std::filesystem::path& path, const char* fopenMode, int mode);

// Creates the directory and its parents and sets `mode` on the last one.
std::error_code ensureDir(const std::filesystem::path& path, int mode = kModeDir);

// Keeps a copy of a file that is about to be replaced as "<name>.bak", or with another suffix
// (an older copy is overwritten). Nothing happens when the file does not exist.
void keepBackup(const std::filesystem::path& path, std::string_view suffix = ".bak");

// Removes what a crash in the middle of writeFileAtomic left in `dir` (its "<name>.tmp-<digits>"
// files); nothing else is touched, nor anything below `dir`. How many went.
int removeStaleTemporaries(const std::filesystem::path& dir);

// Full path of the running program.
std::filesystem::path executablePath();

}  // namespace tavelo
