// The data folder's access rules as the system reads them back, and secret files narrowed to
// SYSTEM, Administrators and the running account.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "agente/platform/win32/folder_access.h"
#include "base/files_os.h"

namespace tavelo::agente::win32 {
namespace {

namespace fs = std::filesystem;

struct Rules {
  bool protectedFromParent = false;
  std::map<WELL_KNOWN_SID_TYPE, ACCESS_MASK> allowed;  // by well-known account
  int others = 0;                                       // allow entries for anyone else
};

Rules rulesOf(const fs::path& path) {
  Rules rules;
  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL dacl = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &sd) != ERROR_SUCCESS)
    return rules;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  GetSecurityDescriptorControl(sd, &control, &revision);
  rules.protectedFromParent = control & SE_DACL_PROTECTED;
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace) || static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allow = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    bool known = false;
    for (auto type : {WinLocalSystemSid, WinBuiltinAdministratorsSid, WinBuiltinUsersSid, WinCreatorOwnerSid}) {
      if (IsWellKnownSid(&allow->SidStart, type)) {
        rules.allowed[type] |= allow->Mask;
        known = true;
      }
    }
    if (!known) ++rules.others;
  }
  LocalFree(sd);
  return rules;
}

// Wine takes access lists without keeping them (it reads back rules made from the Unix mode), so
// there the rules are applied but cannot be read back.
bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }
#define SKIP_UNDER_WINE() \
  if (underWine()) GTEST_SKIP() << "Wine does not keep access lists"

class FolderAccess : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("tavelo-access-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(FolderAccess, LogsFolderLetsUsersAddFilesButNotReshapeIt) {
  const fs::path logs = root / "logs";
  fs::create_directory(logs);  // as it exists on a notebook that ran an older agent
  // Owned by this test's account: only the service may give it to SYSTEM, the rules apply anyway.
  const std::string result = applyFolderAccess(logs, kLogsFolderAccess);
  EXPECT_TRUE(result.empty() || result.find("(dono)") != std::string::npos) << result;
  SKIP_UNDER_WINE();
  const Rules rules = rulesOf(logs);
  EXPECT_TRUE(rules.protectedFromParent);
  EXPECT_EQ(rules.others, 0);
  EXPECT_EQ(rules.allowed.at(WinLocalSystemSid) & FILE_ALL_ACCESS, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
  EXPECT_EQ(rules.allowed.at(WinBuiltinAdministratorsSid) & FILE_ALL_ACCESS, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
  const ACCESS_MASK users = rules.allowed.at(WinBuiltinUsersSid);
  EXPECT_TRUE(users & FILE_ADD_FILE);
  const ACCESS_MASK forbiddenRights[] = {FILE_ADD_SUBDIRECTORY, FILE_DELETE_CHILD, DELETE, WRITE_DAC, WRITE_OWNER};
  for (ACCESS_MASK forbidden : forbiddenRights)
    EXPECT_FALSE(users & forbidden) << std::hex << forbidden;
}

TEST_F(FolderAccess, DataFolderIsReadOnlyForUsersAndRefusesALink) {
  const fs::path data = root / "Orbela";
  ASSERT_EQ(applyFolderAccess(data, kDataFolderAccess), "") << "created with its rules";
  EXPECT_TRUE(fs::is_directory(data));
  std::ofstream(root / "file") << "x";
  EXPECT_NE(applyFolderAccess(root / "file", kDataFolderAccess), "") << "a file where the folder should be";
  SKIP_UNDER_WINE();
  const ACCESS_MASK users = rulesOf(data).allowed.at(WinBuiltinUsersSid);
  EXPECT_EQ(users & (FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE), 0u);
}

TEST_F(FolderAccess, SecretFileIsNarrowedOnce) {
  const fs::path secret = root / "agente.cfg";
  std::ofstream(secret) << "token=x\n";
  bool changed = false;
  ASSERT_FALSE(restrictToOwner(secret, changed));
  EXPECT_TRUE(changed);
  SKIP_UNDER_WINE();
  const Rules rules = rulesOf(secret);
  EXPECT_TRUE(rules.protectedFromParent);
  EXPECT_EQ(rules.allowed.count(WinBuiltinUsersSid), 0u);
  ASSERT_FALSE(restrictToOwner(secret, changed));
  EXPECT_FALSE(changed) << "already narrow: left alone";
}

}  // namespace
}  // namespace tavelo::agente::win32
