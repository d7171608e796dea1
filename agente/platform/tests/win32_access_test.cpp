// The data folder's access rules as the system reads them back, and secret files narrowed to
// SYSTEM, Administrators and the running account.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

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

Rules rulesIn(PSECURITY_DESCRIPTOR sd, PACL dacl) {
  Rules rules;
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
  return rules;
}

// The rules a file or folder has, as the system reads them back.
Rules rulesOf(const fs::path& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  PACL dacl = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &sd) != ERROR_SUCCESS)
    return {};
  Rules rules = rulesIn(sd, dacl);
  LocalFree(sd);
  return rules;
}

// The rules a plan names, as the system parses them.
Rules planned(const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr)) return {};
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
  Rules rules = rulesIn(sd, dacl);
  LocalFree(sd);
  return rules;
}

ACCESS_MASK allowedTo(const Rules& rules, WELL_KNOWN_SID_TYPE who) {
  auto it = rules.allowed.find(who);
  return it == rules.allowed.end() ? 0 : it->second;
}

// SYSTEM and the Administrators hold everything; nobody outside the well-known accounts is named.
void expectAdministered(const Rules& rules) {
  EXPECT_TRUE(rules.protectedFromParent);
  EXPECT_EQ(rules.others, 0);
  for (auto who : {WinLocalSystemSid, WinBuiltinAdministratorsSid})
    EXPECT_EQ(allowedTo(rules, who) & FILE_ALL_ACCESS, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS)) << who;
}

// Users may list the logs and add files there, never a subfolder (a link's home), never delete
// or re-own what is there, never change the rules.
void expectLogsRules(const Rules& rules) {
  expectAdministered(rules);
  const ACCESS_MASK users = allowedTo(rules, WinBuiltinUsersSid);
  EXPECT_TRUE(users & FILE_ADD_FILE);
  const ACCESS_MASK forbiddenRights[] = {FILE_ADD_SUBDIRECTORY, FILE_DELETE_CHILD, DELETE, WRITE_DAC, WRITE_OWNER};
  for (ACCESS_MASK forbidden : forbiddenRights) EXPECT_FALSE(users & forbidden) << std::hex << forbidden;
}

// Users only read the data folder.
void expectDataRules(const Rules& rules) {
  expectAdministered(rules);
  const ACCESS_MASK users = allowedTo(rules, WinBuiltinUsersSid);
  EXPECT_TRUE(users & FILE_LIST_DIRECTORY);
  EXPECT_EQ(users & (FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | WRITE_DAC), 0u);
  EXPECT_EQ(allowedTo(rules, WinCreatorOwnerSid), 0u);
}

TEST(FolderAccessPlan, GivesUsersOnlyWhatTheHelperNeeds) {
  expectLogsRules(planned(kLogsFolderAccess));
  expectDataRules(planned(kDataFolderAccess));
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

TEST_F(FolderAccess, ALogsFolderThatExistedTakesThePlannedRules) {
  const fs::path logs = root / "logs";
  fs::create_directory(logs);  // as it exists on a notebook that ran an older agent
  // Owned by this test's account: only the service may give it to SYSTEM, the rules apply anyway.
  const std::string result = applyFolderAccess(logs, kLogsFolderAccess);
  EXPECT_TRUE(result.empty() || result.find("(dono)") != std::string::npos) << result;
  SKIP_UNDER_WINE();
  expectLogsRules(rulesOf(logs));
}

TEST_F(FolderAccess, ADataFolderIsCreatedWithThePlannedRulesAndAFileInItsPlaceRefused) {
  const fs::path data = root / "Orbela";
  ASSERT_EQ(applyFolderAccess(data, kDataFolderAccess), "");
  EXPECT_TRUE(fs::is_directory(data));
  std::ofstream(root / "file") << "x";
  EXPECT_NE(applyFolderAccess(root / "file", kDataFolderAccess), "") << "a file where the folder should be";
  SKIP_UNDER_WINE();
  expectDataRules(rulesOf(data));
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
  EXPECT_EQ(allowedTo(rules, WinBuiltinUsersSid), 0u);
  ASSERT_FALSE(restrictToOwner(secret, changed));
  EXPECT_FALSE(changed) << "already narrow: left alone";
}

}  // namespace
}  // namespace tavelo::agente::win32
