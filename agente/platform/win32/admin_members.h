#pragma once
// The built-in Administrators group's members as the system lists them now, by SID. A token's
// groups are those of its logon: a student promoted while logged on shows here at once, in the
// token only after the next logon.
#include <windows.h>

#include <string>

namespace tavelo::agente::win32 {

// The group's name in the system's language; empty on failure.
std::wstring administratorsGroupName();

// The token's user is listed by SID among the group's direct members; false when the list
// cannot be read.
bool tokenUserListedAsAdministrator(HANDLE token);

}  // namespace tavelo::agente::win32
