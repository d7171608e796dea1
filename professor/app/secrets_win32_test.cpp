// The console's secrets on Windows: owner-only from their first write, whatever the rules of the
// folder beside the program. Wine keeps no access lists, so this runs on Windows alone.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>

#include "base/files.h"
#include "temp_dir.h"

namespace {

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Whether the file's rules are its own (not the folder's) and give the computer's users nothing.
bool ownerOnly(const std::filesystem::path& file) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL dacl = nullptr;
  if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &sd) != ERROR_SUCCESS)
    return false;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  bool narrow = dacl && GetSecurityDescriptorControl(sd, &control, &revision) && (control & SE_DACL_PROTECTED);
  unsigned char users[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof users;
  CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size);
  for (DWORD i = 0; narrow && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    GetAce(dacl, i, &ace);
    auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE && EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart, users))
      narrow = false;
  }
  LocalFree(sd);
  return narrow;
}

TEST(WindowsSecrets, AreOwnerOnlyFromTheirFirstWriteAndOtherFilesKeepTheFoldersRules) {
  if (underWine()) GTEST_SKIP() << "Wine does not keep access lists";
  TempDir dir;
  ASSERT_FALSE(tavelo::writeFileAtomic(dir.path() / "key.pem", "segredo\n", tavelo::kModeSecret));
  ASSERT_FALSE(tavelo::writeFileAtomic(dir.path() / "cert.pem", "publico\n", tavelo::kModePublic));
  EXPECT_TRUE(ownerOnly(dir.path() / "key.pem"));
  EXPECT_FALSE(ownerOnly(dir.path() / "cert.pem"));
  EXPECT_EQ(tavelo::readFile(dir.path() / "key.pem"), "segredo\n");
}

}  // namespace
