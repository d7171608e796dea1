// The file helpers' POSIX half: modes set on the open descriptor, fsync before the rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/files.h"
#include "base/file_names.h"
#include "base/files_os.h"

namespace fs = std::filesystem;

namespace tavelo {

namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError();
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

}  // namespace

void writeStandardError(std::string_view text) { (void)writeAll(STDERR_FILENO, text); }

std::error_code replaceThroughTemporary(const fs::path& tmp, const fs::path& path, std::string_view data,
                                        int mode) {
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return lastError();
  std::error_code ec = writeAll(fd, data);
  if (!ec && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) ec = lastError();
  if (!ec && ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (!ec && ::rename(tmp.c_str(), path.c_str()) != 0) ec = lastError();
  if (ec) ::unlink(tmp.c_str());
  return ec;
}

std::FILE* openWithMode(const fs::path& path, const char* fopenMode, int mode) {
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fopenMode[0] == 'w' ? O_TRUNC : O_APPEND);
  int fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, fopenMode[0] == 'w' ? "w" : "a");
  if (!f) ::close(fd);
  return f;
}

// renameat2 refuses atomically when the target exists; a file system without it gets a hard link
// (which also refuses) and the old name removed.
std::error_code moveNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return lastError();
  if (::link(from.c_str(), to.c_str()) != 0) return lastError();
  ::unlink(from.c_str());
  return {};
}

fs::path executablePath() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
}

std::error_code restrictToOwner(const std::filesystem::path& path, bool& changed) {
  changed = false;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::is_regular_file(status)) return {};
  constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
  if ((status.permissions() & kOthers) == fs::perms::none) return {};
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  changed = !ec;
  return ec;
}

}  // namespace tavelo
