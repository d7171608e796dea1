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
  return "";
}

}  // namespace tavelo::agente::win32
