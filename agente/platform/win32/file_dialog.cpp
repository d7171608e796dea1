#include "agente/platform/win32/file_dialog.h"

#include <windows.h>
#include <commdlg.h>
#include <objbase.h>

#include <string>

#include "agente/platform/win32/wide.h"

namespace tavelo::agente::win32 {

namespace {

constexpr DWORD kPathUnits = 1024;

}  // namespace

std::optional<std::filesystem::path> pickFileWithDialog(const ui::FilePick& pick) {
  // One filter: its name and its pattern, each ended by a NUL, the list by one more.
  std::wstring filter = toWide(pick.filterName);
  filter.push_back(L'\0');
  filter += toWide(pick.pattern);
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  const std::wstring title = toWide(pick.title);
  std::wstring path(kPathUnits, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = kPathUnits;
  ofn.lpstrTitle = title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  // The dialog's shell views want an apartment on this thread.
  const bool apartment = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  const bool chosen = GetOpenFileNameW(&ofn) != 0;  // false: cancelled, or the dialog failed
  if (apartment) CoUninitialize();
  if (!chosen) return std::nullopt;
  path.resize(wcsnlen(path.c_str(), kPathUnits));
  return std::filesystem::path(path);
}

}  // namespace tavelo::agente::win32
