#include "agente/platform/win32/token_info.h"

#include <sddl.h>

#include "agente/platform/win32/wide.h"

namespace tavelo::agente::win32 {

namespace {

PSID userSidOf(std::string& data, HANDLE token) {
  data = tokenInformation(token, TokenUser);
  return data.size() < sizeof(TOKEN_USER) ? nullptr : reinterpret_cast<TOKEN_USER*>(data.data())->User.Sid;
}

}  // namespace

std::string tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  if (size == 0) return {};
  std::string data(size, '\0');
  if (!GetTokenInformation(token, kind, data.data(), size, &size)) return {};
  return data;
}

std::string tokenUserSid(HANDLE token) {
  std::string data;
  PSID sid = userSidOf(data, token);
  wchar_t* text = nullptr;
  if (!sid || !ConvertSidToStringSidW(sid, &text)) return "";
  std::string out = toUtf8(text);
  LocalFree(text);
  return out;
}

std::string tokenUserName(HANDLE token) {
  std::string data;
  PSID sid = userSidOf(data, token);
  wchar_t name[256], domain[256];
  DWORD nameSize = static_cast<DWORD>(std::size(name)), domainSize = static_cast<DWORD>(std::size(domain));
  SID_NAME_USE use;
  if (!sid || !LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) return "";
  return toUtf8(std::wstring_view(name, nameSize));
}

bool administratorsSid(BYTE (&sid)[SECURITY_MAX_SID_SIZE]) {
  DWORD size = SECURITY_MAX_SID_SIZE;
  return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size);
}

bool tokenHasAdministrators(HANDLE token) {
  BYTE admins[SECURITY_MAX_SID_SIZE];
  if (!administratorsSid(admins)) return false;
  const std::string data = tokenInformation(token, TokenGroups);
  if (data.size() < sizeof(TOKEN_GROUPS)) return false;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(data.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    if ((group.Attributes & (SE_GROUP_ENABLED | SE_GROUP_USE_FOR_DENY_ONLY)) && EqualSid(group.Sid, admins)) return true;
  }
  return false;
}

}  // namespace tavelo::agente::win32
