// The file helpers' Windows half: files take the folder's access rules, so modes are not applied.
#include <windows.h>

#include <fstream>
#include <iterator>

#include "base/files.h"
#include "base/file_names.h"
#include "base/files_os.h"

namespace fs = std::filesystem;

namespace tavelo {

std::error_code replaceThroughTemporary(const fs::path& tmp, const fs::path& path, std::string_view data,
                                        int /*mode*/) {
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
  return {};
}

// Without MOVEFILE_REPLACE_EXISTING the move fails when the target exists.
std::error_code moveNoReplace(const fs::path& from, const fs::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return std::make_error_code(std::errc::file_exists);
  return {static_cast<int>(error), std::system_category()};
}

void writeStandardError(std::string_view text) {
  HANDLE out = GetStdHandle(STD_ERROR_HANDLE);
  while (!text.empty() && out && out != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    if (!WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) return;
    text.remove_prefix(written);
  }
}

std::FILE* openWithMode(const fs::path& path, const char* fopenMode, int /*mode*/) {
  return _wfopen(path.c_str(), fopenMode[0] == 'w' ? L"wb" : L"ab");
}

fs::path executablePath() {
  wchar_t buf[32768];
  DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
  return fs::path(std::wstring(buf, n));
}

std::error_code restrictToOwner(const fs::path& /*path*/, bool& changed) {
  changed = false;
  return {};
}

}  // namespace tavelo
