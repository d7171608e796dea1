#pragma once
// What a token says about its user: the SID, the account's name and whether it is an
// administrator. Shared by the account of this process and the users of sessions.
#include <windows.h>

#include <string>

namespace tavelo::agente::win32 {

// A token information class of variable size; empty when it cannot be read.
std::string tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind);
// The token's user SID in text form ("S-1-5-21-..."); empty when it cannot be read.
std::string tokenUserSid(HANDLE token);
// The name of the token's user account, without its domain; empty when it cannot be looked up.
std::string tokenUserName(HANDLE token);
// The token carries the built-in Administrators group, enabled or (under UAC, in the filtered
// token of a logged-on administrator) for deny only: the account is an administrator either way.
bool tokenHasAdministrators(HANDLE token);
// Fills `sid` with the built-in Administrators group's SID.
bool administratorsSid(BYTE (&sid)[SECURITY_MAX_SID_SIZE]);

}  // namespace tavelo::agente::win32
