#include "agente/platform/win32/shell_link.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "agente/platform/shell.h"
#include "agente/platform/win32/com_ptr.h"
#include "agente/platform/win32/wide.h"

namespace tavelo::agente::win32 {

namespace {

std::string hresultText(const char* step, HRESULT hr) {
  char text[64];
  std::snprintf(text, sizeof text, "%s: 0x%08lx", step, static_cast<unsigned long>(hr));
  return text;
}

std::string saveWithCom(const ShellShortcut& s) {
  ComPtr<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
  if (FAILED(hr)) return hresultText("ShellLink", hr);
  const std::wstring arguments = toWide(s.arguments), description = toWide(s.description);
  if (FAILED(hr = link->SetPath(s.target.wstring().c_str()))) return hresultText("SetPath", hr);
  if (FAILED(hr = link->SetArguments(arguments.c_str()))) return hresultText("SetArguments", hr);
  if (FAILED(hr = link->SetDescription(description.c_str()))) return hresultText("SetDescription", hr);
  if (!s.iconFile.empty() && FAILED(hr = link->SetIconLocation(s.iconFile.wstring().c_str(), s.iconIndex)))
    return hresultText("SetIconLocation", hr);
  ComPtr<IPersistFile> file;
  if (FAILED(hr = link->QueryInterface(IID_IPersistFile, file.putVoid()))) return hresultText("IPersistFile", hr);
  if (FAILED(hr = file->Save(s.file.wstring().c_str(), TRUE))) return hresultText("Save", hr);
  return {};
}

}  // namespace

std::string saveShellLink(const ShellShortcut& shortcut) {
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::string error = saveWithCom(shortcut);
  if (SUCCEEDED(init)) CoUninitialize();
  return error;
}

}  // namespace tavelo::agente::win32
