#include "base/files.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "base/files_os.h"

namespace fs = std::filesystem;

namespace tavelo {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";

fs::path temporarySibling(const fs::path& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  auto name = path.filename().string() + std::string(kTemporaryMark) + std::to_string(rng() % 1000000000);
  return path.parent_path() / name;
}

bool isTemporaryName(std::string_view name) {
  const auto mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  return !digits.empty() && digits.size() <= 9 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::error_code writeFileAtomic(const fs::path& path, std::string_view data, int mode) {
  return replaceThroughTemporary(temporarySibling(path), path, data, mode);
}

std::optional<std::string> readFile(const fs::path& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    data.append(buf, static_cast<std::size_t>(in.gcount()));
    if (data.size() > maxBytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return data;
}

std::error_code ensureDir(const fs::path& path, int mode) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return ec;
  fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace, ec);
  return ec;
}

int removeStaleTemporaries(const fs::path& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !isTemporaryName(it->path().filename().string())) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

void keepBackup(const fs::path& path, std::string_view suffix) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  fs::path backup = path;
  backup += std::string(suffix);
  // Removed first: MinGW's copy_file refuses to overwrite even when told to, which left the
  // first backup ever made in place on Windows.
  fs::remove(backup, ec);
  fs::copy_file(path, backup, ec);
}

}  // namespace tavelo
