#include "agente/platform/win32/admin_members.h"

#include <lm.h>

#include <string>

#include "agente/platform/win32/token_info.h"

namespace tavelo::agente::win32 {

namespace {

constexpr int kMaxPages = 64;  // the whole list normally comes in one

bool listed(const std::wstring& group, PSID user) {
  DWORD_PTR resume = 0;
  for (int page = 0; page < kMaxPages; ++page) {
    LOCALGROUP_MEMBERS_INFO_0* members = nullptr;
    DWORD read = 0, total = 0;
    const NET_API_STATUS status = NetLocalGroupGetMembers(nullptr, group.c_str(), 0, reinterpret_cast<BYTE**>(&members),
                                                          MAX_PREFERRED_LENGTH, &read, &total, &resume);
    if (status != NERR_Success && status != ERROR_MORE_DATA) return false;
    bool found = false;
    for (DWORD i = 0; i < read && !found; ++i) found = members[i].lgrmi0_sid && EqualSid(members[i].lgrmi0_sid, user);
    if (members) NetApiBufferFree(members);
    if (found) return true;
    if (status != ERROR_MORE_DATA) return false;
  }
  return false;
}

}  // namespace

std::wstring administratorsGroupName() {
  BYTE admins[SECURITY_MAX_SID_SIZE];
  if (!administratorsSid(admins)) return {};
  wchar_t name[256], domain[256];
  DWORD nameSize = static_cast<DWORD>(std::size(name)), domainSize = static_cast<DWORD>(std::size(domain));
  SID_NAME_USE use;
  if (!LookupAccountSidW(nullptr, admins, name, &nameSize, domain, &domainSize, &use)) return {};
  return std::wstring(name, nameSize);
}

bool tokenUserListedAsAdministrator(HANDLE token) {
  const std::string data = tokenInformation(token, TokenUser);
  if (data.size() < sizeof(TOKEN_USER)) return false;
  const std::wstring group = administratorsGroupName();
  return !group.empty() && listed(group, reinterpret_cast<const TOKEN_USER*>(data.data())->User.Sid);
}

}  // namespace tavelo::agente::win32
