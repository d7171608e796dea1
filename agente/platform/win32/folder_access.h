#pragma once
// The access rules of the agent's data folder under ProgramData, as security descriptors in the
// system's own text form, and their application. The service runs as SYSTEM and reads and writes
// there, so students must never be able to replace, link or re-point anything in it: the rules
// are protected (nothing inherited from ProgramData, whose defaults let users create folders).
#include <filesystem>
#include <string>

namespace tavelo::agente::win32 {

// SYSTEM and Administrators: full control of everything inside. Users: read only.
inline constexpr const wchar_t* kDataFolderAccess = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
// The session helper's log folder. Users may list it and add files (no subfolders, no deleting
// what others made); each file's creator may change and delete that file alone.
inline constexpr const wchar_t* kLogsFolderAccess =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200a3;;;BU)(A;OIIO;0x1301bf;;;CO)";

// Creates `folder` with `sddl` as its rules, or replaces the rules of the existing folder and,
// when someone else than SYSTEM or the Administrators owns it, gives it to SYSTEM (which needs
// the service's rights). An error text, empty on success.
std::string applyFolderAccess(const std::filesystem::path& folder, const wchar_t* sddl);

}  // namespace tavelo::agente::win32
