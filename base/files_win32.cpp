// The file helpers' Windows half: files take the folder's access rules, so modes are not applied;
// a secret (an owner-only mode) gets rules of its own.
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <fstream>
#include <iterator>

#include "base/files.h"
#include "base/file_names.h"
#include "base/files_os.h"

namespace fs = std::filesystem;

namespace tavelo {

std::error_code replaceThroughTemporary(const fs::path& tmp, const fs::path& path, std::string_view data,
                                        int mode) {
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      fs::remove(tmp);
      return std::make_error_code(std::errc::io_error);
    }
  }
  // An owner-only mode is a secret: it gets its owner-only rules before it takes the real name,
  // never the folder's (which may let every user of the computer read it).
  if ((mode & 077) == 0) {
    bool changed = false;
    if (std::error_code ec = restrictToOwner(tmp, changed)) {
      fs::remove(tmp);
      return ec;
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

namespace {

std::error_code lastError() { return {static_cast<int>(GetLastError()), std::system_category()}; }

// The account this process runs as, in the system's text form ("S-1-5-18" for SYSTEM).
std::wstring processUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  std::wstring text;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size)) {
    wchar_t* sid = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &sid)) {
      text = sid;
      LocalFree(sid);
    }
  }
  CloseHandle(token);
  return text;
}

// Whether the file's rules already are protected and name no one but SYSTEM, Administrators and
// `owner` (whatever the order and the rights).
bool onlyTrusted(PSECURITY_DESCRIPTOR current, PACL dacl, PSID owner) {
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!dacl || !GetSecurityDescriptorControl(current, &control, &revision) || !(control & SE_DACL_PROTECTED)) return false;
  unsigned char systemSid[SECURITY_MAX_SID_SIZE], adminsSid[SECURITY_MAX_SID_SIZE];
  DWORD n1 = sizeof systemSid, n2 = sizeof adminsSid;
  if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, systemSid, &n1) ||
      !CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, adminsSid, &n2))
    return false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) return false;
    auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;  // a deny narrows, never widens
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
    if (!EqualSid(sid, systemSid) && !EqualSid(sid, adminsSid) && !EqualSid(sid, owner)) return false;
  }
  return true;
}

}  // namespace

// SYSTEM, Administrators and the account running the program only: the Windows form of 0600.
std::error_code restrictToOwner(const fs::path& path, bool& changed) {
  changed = false;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  const std::wstring user = processUserSid();
  if (user.empty()) return lastError();
  const std::wstring sddl = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;" + user + L")";
  PSECURITY_DESCRIPTOR wanted = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &wanted, nullptr))
    return lastError();
  BOOL present = FALSE, defaulted = FALSE;
  PACL wantedDacl = nullptr;
  PSID owner = nullptr;
  ConvertStringSidToSidW(user.c_str(), &owner);
  GetSecurityDescriptorDacl(wanted, &present, &wantedDacl, &defaulted);

  std::wstring name = path.wstring();
  PSECURITY_DESCRIPTOR current = nullptr;
  PACL currentDacl = nullptr;
  std::error_code ec;
  DWORD rc = GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                   &currentDacl, nullptr, &current);
  if (rc != ERROR_SUCCESS) {
    ec = {static_cast<int>(rc), std::system_category()};
  } else if (!owner || !onlyTrusted(current, currentDacl, owner)) {
    rc = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                               wantedDacl, nullptr);
    if (rc != ERROR_SUCCESS) ec = {static_cast<int>(rc), std::system_category()};
    else changed = true;
  }
  if (current) LocalFree(current);
  if (owner) LocalFree(owner);
  LocalFree(wanted);
  return ec;
}

}  // namespace tavelo
