#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <random>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tavelo {

namespace {

#ifndef _WIN32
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
#endif

fs::path temporarySibling(const fs::path& path) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  auto name = path.filename().string() + ".tmp-" + std::to_string(rng() % 1000000000);
  return path.parent_path() / name;
}

}  // namespace

std::error_code writeFileAtomic(const fs::path& path, std::string_view data, int mode) {
  const fs::path tmp = temporarySibling(path);
#ifdef _WIN32
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      fs::remove(tmp);
      return std::make_error_code(std::errc::io_error);
    }
  }
  if (!MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fs::remove(tmp);
    return {static_cast<int>(GetLastError()), std::system_category()};
  }
  (void)mode;  // Windows files take the folder's access rules
  return {};
#else
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return lastError();
  std::error_code ec = writeAll(fd, data);
  if (!ec && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) ec = lastError();
  if (!ec && ::fsync(fd) != 0) ec = lastError();
  if (::close(fd) != 0 && !ec) ec = lastError();
  if (!ec && ::rename(tmp.c_str(), path.c_str()) != 0) ec = lastError();
  if (ec) ::unlink(tmp.c_str());
  return ec;
#endif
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

std::FILE* openWithMode(const fs::path& path, const char* fopenMode, int mode) {
#ifdef _WIN32
  (void)mode;
  return _wfopen(path.c_str(), fopenMode[0] == 'w' ? L"wb" : L"ab");
#else
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fopenMode[0] == 'w' ? O_TRUNC : O_APPEND);
  int fd = ::open(path.c_str(), flags, static_cast<mode_t>(mode));
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, fopenMode[0] == 'w' ? "w" : "a");
  if (!f) ::close(fd);
  return f;
#endif
}

std::error_code ensureDir(const fs::path& path, int mode) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return ec;
  fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace, ec);
  return ec;
}

void keepBackup(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  fs::path backup = path;
  backup += ".bak";
  fs::copy_file(path, backup, fs::copy_options::overwrite_existing, ec);
}

fs::path executablePath() {
#ifdef _WIN32
  wchar_t buf[32768];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  return fs::path(std::wstring(buf, n));
#else
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec);
#endif
}

}  // namespace tavelo
