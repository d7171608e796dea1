#include "agente/platform/win32/folder_access.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "agente/platform/win32/win_error.h"

namespace tavelo::agente::win32 {

namespace {

// A security descriptor parsed from its text form, freed on every path out.
class Descriptor {
 public:
  explicit Descriptor(const wchar_t* sddl) {
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd_, nullptr)) sd_ = nullptr;
  }
  ~Descriptor() {
    if (sd_) LocalFree(sd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  PSECURITY_DESCRIPTOR get() const { return sd_; }

 private:
  PSECURITY_DESCRIPTOR sd_ = nullptr;
};

// Whether `folder` belongs to SYSTEM or the Administrators. Someone else (a student who made the
// folder before the agent was installed) would keep the owner's right to change its rules.
bool ownedBySystem(const std::wstring& folder) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                            nullptr, &sd) != ERROR_SUCCESS)
    return false;
  const bool trusted = owner && (IsWellKnownSid(owner, WinLocalSystemSid) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
  LocalFree(sd);
  return trusted;
}

// Gives the folder to SYSTEM (the service runs as SYSTEM, which may take ownership).
std::string takeOwnership(std::wstring& folder) {
  unsigned char system[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof system;
  if (!CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size)) return lastErrorText("CreateWellKnownSid");
  const DWORD rc =
      SetNamedSecurityInfoW(folder.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, system, nullptr, nullptr, nullptr);
  return rc == ERROR_SUCCESS ? "" : errorText("SetNamedSecurityInfoW (dono)", rc);
}

}  // namespace

std::string applyFolderAccess(const std::filesystem::path& folder, const wchar_t* sddl) {
  Descriptor descriptor(sddl);
  if (!descriptor.get()) return lastErrorText("ConvertStringSecurityDescriptorToSecurityDescriptorW");
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  // Created with its rules in place, so there is no moment when it has the inherited ones.
  if (CreateDirectoryW(folder.c_str(), &attributes)) return "";
  if (GetLastError() != ERROR_ALREADY_EXISTS) return lastErrorText("CreateDirectoryW");
  const DWORD attrs = GetFileAttributesW(folder.c_str());
  // A link planted where the folder should be would carry the rules to its target.
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY) || (attrs & FILE_ATTRIBUTE_REPARSE_POINT))
    return "nao e uma pasta comum: " + folder.string();
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted))
    return lastErrorText("GetSecurityDescriptorDacl");
  std::wstring path = folder.wstring();
  const DWORD rc = SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                         nullptr, dacl, nullptr);
  if (rc != ERROR_SUCCESS) return errorText("SetNamedSecurityInfoW", rc);
  return ownedBySystem(path) ? "" : takeOwnership(path);
}

}  // namespace tavelo::agente::win32
